#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondrill {

// Attribute bits of a directory entry, as the scan tests them.
inline constexpr uint32_t kAttrReadOnly = 1;
inline constexpr uint32_t kAttrHidden = 2;
inline constexpr uint32_t kAttrSystem = 4;
inline constexpr uint32_t kAttrDirectory = 16;
inline constexpr uint32_t kAttrArchive = 32;

struct DirEntry {
  std::string Name;  // no path
  uint32_t Attributes = 0;
  uint64_t Size = 0;
};

// Entries of `directory` (which ends with a separator) whose names match the
// wildcard `pattern` ('*' and '?', ASCII letter case ignored; "*.*" matches
// every name). Hidden entries, directories, "." and ".." included. On Linux the
// entries come sorted by name with ASCII letters folded to upper case, ties
// in plain byte order; a directory is 16 (also through a link), anything else
// 32, plus 2 for a non-directory whose name starts with ".". On Windows the
// system matches, orders and gives the attribute words. A directory that
// cannot be listed gives no entries.
// `withSizes` false leaves Size 0 and spares a status query per entry where
// the listing itself tells folders from files.
std::vector<DirEntry> ListDirectory(const std::string& directory, const std::string& pattern,
                                    bool withSizes = true);

#ifndef _WIN32
// Wildcard test used by the listing; on Windows the system matches.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Listing order on Linux.
bool ListingOrderLess(std::string_view a, std::string_view b);
#endif

// One folder's entries for a walk that takes several pattern listings and the
// subfolders from it. On Linux the folder is read once, its names packed
// together, and each pattern's entries are taken from that reading, exactly
// as ListDirectory would give them; on Windows each pattern is a listing of
// the system's, which has its own matching rules and order.
class TFolderListing {
 public:
  explicit TFolderListing(const std::string& directory);

  // The system's error code when the folder could not be listed (no
  // permission, an I/O error, gone meanwhile); 0 once it was.
  uint32_t Error() const { return error_; }

  // Calls visit(name, attributes, plainFile) for each entry of
  // ListDirectory(directory, pattern, false), in its order, until visit
  // returns false. `plainFile`: the listing itself says a regular file, not a
  // link (never on Windows).
  template <typename Visit>
  void ForEachMatching(const std::string& pattern, Visit&& visit) const;

#ifndef _WIN32
  struct Entry {
    uint32_t Offset = 0;  // into the packed names
    uint32_t Length = 0;
    uint32_t Attributes = 0;
    bool PlainFile = false;  // a regular file by the listing, not a link
    uint64_t Size = 0;
  };
#endif

 private:
  uint32_t error_ = 0;
#ifdef _WIN32
  std::string directory_;
#else
  std::string names_;
  std::vector<Entry> entries_;
#endif
};

template <typename Visit>
void TFolderListing::ForEachMatching(const std::string& pattern, Visit&& visit) const {
#ifdef _WIN32
  for (const DirEntry& entry : ListDirectory(directory_, pattern, /*withSizes=*/false)) {
    if (!visit(std::string_view(entry.Name), entry.Attributes, false)) return;
  }
#else
  const bool all = pattern == "*.*" || pattern == "*";
  for (const Entry& entry : entries_) {
    const std::string_view name(names_.data() + entry.Offset, entry.Length);
    if (!all && !WildcardMatch(pattern, name)) continue;
    if (!visit(name, entry.Attributes, entry.PlainFile)) return;
  }
#endif
}

// Identity of a directory (device and inode; volume and file index on
// Windows), to notice a walk that comes back to a folder through a link.
// Empty where the host has no such notion.
struct DirIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const DirIdentity&) const = default;
};
std::optional<DirIdentity> IdentityOfDirectory(const std::string& path);

bool DirectoryExists(const std::string& path);

// Both paths name one and the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// The device (volume) holding a path; empty when it cannot be told.
std::optional<uint64_t> DeviceOf(const std::string& path);

#ifndef _WIN32
// Where the file system that holds `folder` (absolute) is mounted: the path
// from `folder` up while each step stays on the same device; "/" on the root
// file system. Empty when `folder` is relative or cannot be looked at.
std::string MountPointOf(const std::string& folder);
#endif

// Whether the file system of `folder` looks names up ignoring letter case:
// `entryName`, an entry of the folder, looked up with the case of its ASCII
// letters swapped, is found although the folder lists no entry of exactly that
// name. Inode numbers cannot tell: some file systems number each looked-up
// name anew. Empty when the name has no letter to swap or the test cannot
// decide. Always true on Windows.
std::optional<bool> FolderIgnoresCase(const std::string& folder, const std::string& entryName);

// The current working directory.
std::string GetCurrentDir();
// Raises OndrillError "Cannot change directory to "NAME". REASON".
void SetCurrentDir(const std::string& path);

}  // namespace ondrill
