#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ondrill {

// Why the tree is searched again on a timer besides what its watches report.
enum class TRescanReason { rrNone, rrWatchLimit, rrNetworkShare };

// What a batch of events means for the tree.
struct TWatchNews {
  bool Changed = false;            // a listed file or a folder changed: settle, then update
  bool Overflow = false;           // the kernel dropped events: update at once
  bool RootGone = false;           // the root itself was deleted, moved away or unmounted
  std::vector<std::string> Ended;  // folders whose watch ended (deleted, unmounted)
  // Where the changes are, so an update searches only there: folders whose own
  // files changed (written and closed, made, moved in or out, deleted), and
  // folders made, moved in or out or deleted, whose whole subtree changed.
  std::vector<std::string> Folders;
  std::vector<std::string> Subtrees;
  // Folders where a file the search does not list changed, such as a
  // playlist: no change of the tree, but where a playlist may have been
  // deleted or edited.
  std::vector<std::string> Others;
};

// Adds what `part` tells to `into`.
void AddNews(TWatchNews& into, TWatchNews part);

// The system calls a test replaces: a watch limit or a network share cannot be
// made on demand.
struct TWatchSeam {
  // inotify_add_watch; returns the watch descriptor or -1 with errno set.
  std::function<int(int fd, const std::string& path, uint32_t mask)> AddWatch;
  // The statfs type of a folder's file system; 0 when unknown.
  std::function<int64_t(const std::string& path)> FileSystemType;
};

// Whether the file system type is one whose changes may come from another
// machine (NFS, SMB, CIFS, FUSE such as sshfs, 9p, AFS, Ceph, Coda).
bool IsNetworkFileSystem(int64_t type);

// inotify watches on a folder and every folder below it. Holds the inotify
// descriptor and nothing else open.
class TTreeWatcher {
 public:
  // `relevant` tells file names that matter (those the search lists) from
  // the rest, such as the playlists a run writes next to the songs.
  TTreeWatcher(std::string root, std::function<bool(const std::string& name)> relevant,
               TWatchSeam seam = {});
  ~TTreeWatcher();
  TTreeWatcher(const TTreeWatcher&) = delete;
  TTreeWatcher& operator=(const TTreeWatcher&) = delete;

  int Fd() const { return fd_; }
  // Watches the root and every folder below that has no watch yet; after an
  // overflow this finds the folders made while events were lost.
  void WatchTree();
  // Reads the pending events without blocking.
  TWatchNews ReadEvents();
  // What a buffer of inotify events means; ReadEvents' work, open to tests.
  TWatchNews Interpret(const char* data, size_t size);

  TRescanReason Rescan() const { return rescan_; }
  // Why, for the one line that says so; the folder that caused it.
  const std::string& RescanFolder() const { return rescanFolder_; }
  size_t WatchCount() const { return folders_.size(); }
  // A folder of the tree is reached by two paths (a link to a folder of the
  // tree): its events name one of them only, so only a whole search is right.
  bool Aliased() const { return aliased_; }

 private:
  void WatchBelow(const std::string& folder, uint64_t parentDevice);
  using TFolders = std::unordered_map<int, std::string>;
  void Remember(int wd, const std::string& folder);
  TFolders::iterator Drop(TFolders::iterator watch);
  void Forget(const std::string& folder);
  bool Watched(const std::string& folder) const;

  std::string root_;
  std::function<bool(const std::string&)> relevant_;
  TWatchSeam seam_;
  int fd_ = -1;
  int rootWatch_ = -1;
  TFolders folders_;                              // watch descriptor → folder path
  std::unordered_map<std::string, int> watchOf_;  // and back
  TRescanReason rescan_ = TRescanReason::rrNone;
  std::string rescanFolder_;
  bool aliased_ = false;
};

}  // namespace ondrill
