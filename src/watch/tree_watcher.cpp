#include "watch/tree_watcher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/error.h"
#include "platform/path_helpers.h"

namespace ondrill {
namespace {

constexpr uint32_t kFolderMask = IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE |
                                 IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

int DefaultAddWatch(int fd, const std::string& path, uint32_t mask) {
  return ::inotify_add_watch(fd, path.c_str(), mask);
}

int64_t DefaultFileSystemType(const std::string& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.f_type);
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

void AddNews(TWatchNews& into, TWatchNews part) {
  into.Changed |= part.Changed;
  into.Overflow |= part.Overflow;
  into.RootGone |= part.RootGone;
  for (const auto list :
       {&TWatchNews::Ended, &TWatchNews::Folders, &TWatchNews::Subtrees, &TWatchNews::Others}) {
    std::vector<std::string>& to = into.*list;
    for (std::string& folder : part.*list) to.push_back(std::move(folder));
  }
}

bool IsNetworkFileSystem(int64_t type) {
  switch (static_cast<uint32_t>(type)) {
    case 0x6969u:      // NFS
    case 0x517Bu:      // SMB
    case 0xFF534D42u:  // CIFS
    case 0xFE534D42u:  // SMB2
    case 0x65735546u:  // FUSE (sshfs, rclone and other user-space mounts)
    case 0x01021997u:  // 9p
    case 0x5346414Fu:  // AFS
    case 0x00C36400u:  // Ceph
    case 0x73757245u:  // Coda
      return true;
    default:
      return false;
  }
}

TTreeWatcher::TTreeWatcher(std::string root, std::function<bool(const std::string&)> relevant,
                           TWatchSeam seam)
    : root_(std::move(root)), relevant_(std::move(relevant)), seam_(std::move(seam)) {
  if (!seam_.AddWatch) seam_.AddWatch = DefaultAddWatch;
  if (!seam_.FileSystemType) seam_.FileSystemType = DefaultFileSystemType;
  if (!relevant_) relevant_ = [](const std::string&) { return true; };
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    throw OndrillError(std::string("Cannot watch folders: ") + std::strerror(errno));
  }
}

TTreeWatcher::~TTreeWatcher() {
  ::close(fd_);
}

void TTreeWatcher::WatchTree() {
  struct stat info {};
  if (::stat(root_.c_str(), &info) != 0) return;
  if (IsNetworkFileSystem(seam_.FileSystemType(root_)) && rescan_ == TRescanReason::rrNone) {
    rescan_ = TRescanReason::rrNetworkShare;
    rescanFolder_ = root_;
  }
  WatchBelow(root_, static_cast<uint64_t>(info.st_dev));
}

void TTreeWatcher::WatchBelow(const std::string& top, uint64_t topDevice) {
  // Iterative, so a deep tree costs no stack; a folder reached twice through
  // a link is walked once (not forever).
  std::map<std::pair<uint64_t, uint64_t>, std::string> seen;  // folder → its first path
  std::vector<std::pair<std::string, uint64_t>> pending{{top, topDevice}};
  while (!pending.empty() && rescan_ != TRescanReason::rrWatchLimit) {
    auto [folder, parentDevice] = std::move(pending.back());
    pending.pop_back();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
    const auto [first, isNew] = seen.try_emplace({info.st_dev, info.st_ino}, folder);
    if (!isNew) {
      // A link back to a folder above it is entered by no search: not a second path.
      if (!IsWithin(folder, first->second)) aliased_ = true;
      continue;
    }
    const auto device = static_cast<uint64_t>(info.st_dev);
    // Another mount below the root may be a share even when the root is not.
    if (device != parentDevice && rescan_ == TRescanReason::rrNone &&
        IsNetworkFileSystem(seam_.FileSystemType(folder))) {
      rescan_ = TRescanReason::rrNetworkShare;
      rescanFolder_ = folder;
    }
    const int wd = seam_.AddWatch(fd_, folder, kFolderMask);
    if (wd < 0) {
      if (errno == ENOSPC) {
        rescan_ = TRescanReason::rrWatchLimit;
        rescanFolder_ = folder;
        return;
      }
      continue;  // gone meanwhile or unreadable: the search cannot list it either
    }
    // One watch per folder: the kernel gives back the watch of a folder
    // already watched under another path. Renamed while events were lost, it
    // is found under its new path alone; a link back to a folder above is not
    // walked; any other link gives the folder a second path.
    const auto known = folders_.find(wd);
    if (known == folders_.end()) {
      Remember(wd, folder);
    } else if (known->second != folder) {
      struct stat old {};
      if (::stat(known->second.c_str(), &old) == 0 && old.st_dev == info.st_dev &&
          old.st_ino == info.st_ino) {
        if (IsWithin(folder, known->second)) continue;
        aliased_ = true;
      }
      Drop(known);
      Remember(wd, folder);
    }
    if (folder == root_) rootWatch_ = wd;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) continue;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
        continue;
      }
      pending.emplace_back(folder + '/' + name, device);
    }
  }
}

void TTreeWatcher::Remember(int wd, const std::string& folder) {
  folders_[wd] = folder;
  watchOf_[folder] = wd;
}

TTreeWatcher::TFolders::iterator TTreeWatcher::Drop(TFolders::iterator watch) {
  const auto path = watchOf_.find(watch->second);
  if (path != watchOf_.end() && path->second == watch->first) watchOf_.erase(path);
  return folders_.erase(watch);
}

bool TTreeWatcher::Watched(const std::string& folder) const {
  return watchOf_.count(folder) != 0;
}

void TTreeWatcher::Forget(const std::string& folder) {
  for (auto it = folders_.begin(); it != folders_.end();) {
    if (IsWithin(it->second, folder)) {
      ::inotify_rm_watch(fd_, it->first);
      it = Drop(it);
    } else {
      ++it;
    }
  }
}

TWatchNews TTreeWatcher::ReadEvents() {
  TWatchNews news;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: all read
    AddNews(news, Interpret(buffer, static_cast<size_t>(got)));
  }
  return news;
}

TWatchNews TTreeWatcher::Interpret(const char* data, size_t size) {
  TWatchNews news;
  size_t at = 0;
  while (at + sizeof(inotify_event) <= size) {
    inotify_event event;
    std::memcpy(&event, data + at, sizeof event);
    const char* nameStart = data + at + sizeof(inotify_event);
    at += sizeof(inotify_event) + event.len;
    if (at > size) break;
    const std::string name(nameStart, ::strnlen(nameStart, event.len));
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
      news.Overflow = news.Changed = true;
      continue;
    }
    const auto folder = folders_.find(event.wd);
    if (folder == folders_.end()) continue;  // a watch already forgotten
    const std::string path = folder->second;
    if (event.wd == rootWatch_ &&
        (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
      news.RootGone = true;
      continue;
    }
    if ((event.mask & (IN_DELETE_SELF | IN_UNMOUNT)) != 0) {
      news.Ended.push_back(path);
      news.Subtrees.push_back(path);
      news.Changed = true;
      continue;
    }
    if ((event.mask & IN_IGNORED) != 0) {
      Drop(folder);
      continue;
    }
    if ((event.mask & IN_MOVE_SELF) != 0) continue;  // its old parent reports it
    const std::string child = path + '/' + name;
    const bool comes = (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0;
    const bool goes = (event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0;
    struct stat info {};
    // A link to a folder is walked as a folder: made, it is one; gone, it
    // was one when it had a watch.
    const bool folderLink =
        !relevant_(name) &&
        ((comes && ::stat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ||
         (goes && Watched(child)));
    if ((event.mask & IN_ISDIR) != 0 || folderLink) {
      news.Changed = true;
      news.Subtrees.push_back(child);
      if (goes) Forget(child);
      if (comes) {
        // Files copied in before the watch was set give no events: the update's
        // search lists them.
        if (::stat(path.c_str(), &info) == 0) WatchBelow(child, static_cast<uint64_t>(info.st_dev));
      }
      continue;
    }
    if (!relevant_(name)) {
      if (news.Others.empty() || news.Others.back() != path) news.Others.push_back(path);
      continue;
    }
    news.Changed = true;
    if (news.Folders.empty() || news.Folders.back() != path) news.Folders.push_back(path);
  }
  return news;
}

}  // namespace ondrill
