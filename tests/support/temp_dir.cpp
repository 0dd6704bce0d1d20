/*
 * Gives each test its own folder, named by mkdtemp under the system temporary folder or a given
 * base, and removes the whole tree when the TempDir is destroyed. Removal keeps one folder
 * descriptor open at a time: it unlinks the files of a level, goes down into each subfolder and
 * climbs back through "..". Because of that it never follows a symbolic link and never builds a
 * long path. The free helpers write, read and make files and folders through the standard library.
 */
#include "support/temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace ondrill::test {

TempDir::TempDir() : TempDir(fs::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& baseDir) {
  // mkdtemp replaces the six trailing X characters in place, so it needs the string's own writable
  // buffer and not a copy.
  std::string base = (fs::path(baseDir) / "ondrill-test-XXXXXX").string();
  if (::mkdtemp(base.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = base;
}

namespace {

// Unlinks the non-folders of an open folder and returns the names of its folders.
std::vector<std::string> RemoveFilesOf(int dirFd) {
  std::vector<std::string> folders;
  // The listing works on a duplicate because closedir also closes the descriptor that fdopendir
  // took, while dirFd must stay open for the caller.
  const int listFd = ::dup(dirFd);
  DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (dir == nullptr) {
    if (listFd >= 0) ::close(listFd);
    return folders;
  }
  while (const dirent* ent = ::readdir(dir)) {
    const std::string name = ent->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // The link is not followed, so a symbolic link to a folder is unlinked like a file and never
    // entered; an entry whose stat fails is unlinked too.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      folders.push_back(name);
    } else {
      ::unlinkat(dirFd, name.c_str(), 0);
    }
  }
  ::closedir(dir);
  return folders;
}

// Removes a tree of any depth with one descriptor at a time, climbing back
// through "..", so trees deeper than any path the system takes go too.
void RemoveTree(const std::string& root) {
  ::chmod(root.c_str(), 0700);
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  struct Level {
    std::string Name;
    std::vector<std::string> Pending;
  };
  std::vector<Level> stack;
  // The bottom level has an empty name because it is the root itself, which is removed by path
  // after the loop and not through a parent.
  stack.push_back({"", RemoveFilesOf(fd)});
  while (!stack.empty()) {
    Level& top = stack.back();
    if (top.Pending.empty()) {
      if (stack.size() == 1) break;
      // Opening ".." of the current folder reaches the parent without a path; the emptied child is
      // then removed by its name there.
      const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
      ::close(fd);
      if (parent < 0) return;
      fd = parent;
      ::unlinkat(fd, top.Name.c_str(), AT_REMOVEDIR);
      stack.pop_back();
      continue;
    }
    const std::string name = top.Pending.back();
    top.Pending.pop_back();
    ::fchmodat(fd, name.c_str(), 0700, 0);
    const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    // A folder that cannot be opened is left in place; its parent's removal then fails without an
    // error and the walk goes on.
    if (child < 0) continue;
    ::close(fd);
    fd = child;
    stack.push_back({name, RemoveFilesOf(fd)});
  }
  ::close(fd);
  ::rmdir(root.c_str());
}

}  // namespace

TempDir::~TempDir() { RemoveTree(path_); }

std::string TempDir::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

void MakeDirs(const std::string& path) {
  fs::create_directories(path);
}

void WriteFile(const std::string& path, std::string_view bytes) {
  const fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  // trunc replaces every byte of an existing file, so rewriting a shorter text leaves no tail of
  // the old one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  // Every line gets its own CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n".
  for (const auto& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace ondrill::test
