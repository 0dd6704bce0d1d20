#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/path_helpers.h"

namespace ondrill {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative matcher with backtracking to the last star: linear in practice.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ListingOrderLess(std::string_view a, std::string_view b) {
  return NameOrderLess(a, b);
}

namespace {

using Entry = TFolderListing::Entry;

// Reads a folder's entries matching `pattern` into one text of names, in
// listing order. Large folders and deep walks read thousands of names: no
// name gets an allocation of its own.
// Returns the system's error code where the folder could not be read, 0 once it was.
int ReadFolder(const std::string& directory, const std::string& pattern, bool withSizes,
               std::string& names, std::vector<Entry>& entries) {
  const std::string path = directory.empty() ? std::string(".") : directory;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
  if (!dir) return errno;
  const int dfd = ::dirfd(dir.get());
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* ent = ::readdir(dir.get());
    if (ent == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = ent->d_name;
    if (!WildcardMatch(pattern, name)) continue;
    Entry entry;
    entry.Offset = static_cast<uint32_t>(names.size());
    entry.Length = static_cast<uint32_t>(name.size());
    bool isDir = ent->d_type == DT_DIR;
    // Links (to folders, maybe) and unknown types need the status query.
    const bool known = ent->d_type == DT_DIR || ent->d_type == DT_REG;
    if (withSizes || !known) {
      struct stat st {};
      if (::fstatat(dfd, ent->d_name, &st, 0) == 0) {
        isDir = S_ISDIR(st.st_mode);
        if (!isDir) entry.Size = static_cast<uint64_t>(st.st_size);
      }
    }
    entry.Attributes = isDir ? kAttrDirectory : kAttrArchive;
    entry.PlainFile = ent->d_type == DT_REG;
    if (!isDir && name[0] == '.') entry.Attributes |= kAttrHidden;
    names.append(name);
    entries.push_back(entry);
  }
  // ListingOrderLess, with each name folded once rather than at every
  // comparison: comparing folded texts compares their bytes unsigned, shorter
  // first.
  const std::string folded = UpperAscii(names);
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    const std::string_view fa(folded.data() + a.Offset, a.Length);
    const std::string_view fb(folded.data() + b.Offset, b.Length);
    if (fa != fb) return fa < fb;
    return std::string_view(names.data() + a.Offset, a.Length) <
           std::string_view(names.data() + b.Offset, b.Length);
  });
  return error;
}

}  // namespace

std::vector<DirEntry> ListDirectory(const std::string& directory, const std::string& pattern,
                                    bool withSizes) {
  std::string names;
  std::vector<Entry> read;
  ReadFolder(directory, pattern, withSizes, names, read);
  std::vector<DirEntry> entries;
  entries.reserve(read.size());
  for (const Entry& entry : read) {
    entries.push_back({names.substr(entry.Offset, entry.Length), entry.Attributes, entry.Size});
  }
  return entries;
}

TFolderListing::TFolderListing(const std::string& directory) {
  error_ =
      static_cast<uint32_t>(ReadFolder(directory, "*.*", /*withSizes=*/false, names_, entries_));
}

std::optional<DirIdentity> IdentityOfDirectory(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return DirIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::optional<uint64_t> DeviceOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.empty() ? "." : path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_dev);
}

std::string MountPointOf(const std::string& folder) {
  std::string path = WithoutTrailingSeparators(folder);
  if (path.empty() || path.front() != '/') return {};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // By the path's own parts, not the links' targets: the path is what a
  // playlist lists, and a link to a stick's folder leads onto the stick.
  while (path != "/") {
    const size_t slash = path.rfind('/');
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat up {};
    if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    path = parent;
  }
  return path;
}

std::optional<bool> FolderIgnoresCase(const std::string& folder, const std::string& entryName) {
  std::string swapped = entryName;
  for (char& c : swapped) c = SwapAsciiCase(c);
  if (swapped == entryName) return std::nullopt;
  const std::string base = folder.empty()         ? std::string("./")
                           : folder.back() == '/' ? folder
                                                  : folder + '/';
  struct stat st {};
  if (::lstat((base + entryName).c_str(), &st) != 0) return std::nullopt;
  if (::lstat((base + swapped).c_str(), &st) != 0) {
    if (errno == ENOENT) return false;
    return std::nullopt;
  }
  // Found: either the lookup ignores case, or the folder really holds both names.
  std::unique_ptr<DIR, DirCloser> dir(::opendir(base.c_str()));
  if (!dir) return std::nullopt;
  while (const dirent* ent = ::readdir(dir.get())) {
    if (swapped == ent->d_name) return std::nullopt;
  }
  return true;
}

std::string GetCurrentDir() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

void SetCurrentDir(const std::string& path) {
  if (::chdir(path.c_str()) != 0) {
    const int err = errno;
    throw OndrillError("Cannot change directory to \"" + path + "\". " + std::strerror(err));
  }
}

}  // namespace ondrill
