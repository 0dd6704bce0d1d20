/*
 * Walks a folder tree depth first and writes per-folder playlists. WalkFolders lists each folder
 * once and splits its entries into subfolders and files with a wanted extension. It sorts both
 * lists with ListingOrderLess, calls visit with the folder's files, and only then recurses into
 * each subfolder in that order. WriteFolderPlaylist writes through a .tmp file renamed into place,
 * and ExtensionsFromArgs turns command-line words into the dotted suffixes WalkFolders matches.
 */
#include "folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/ascii.h"
#include "platform/directory.h"

namespace bench {
namespace {

using ondrill::EndsWithIgnoringAsciiCase;
using ondrill::ListingOrderLess;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

void WalkFolders(const std::string& root, const std::vector<std::string>& extensions,
                 const std::function<void(const std::string& folder,
                                          const std::vector<std::string>& names)>& visit) {
  std::vector<std::string> files, folders;
  {
    // The enclosing block closes the listing before recursion, so only one directory is open at a
    // time however deep the tree.
    std::unique_ptr<DIR, DirCloser> dir(::opendir(root.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      bool isDir = entry->d_type == DT_DIR;
      // Without a usable d_type, fstatat follows the entry, so a link to a folder is walked as a
      // folder and a failed stat counts as a file.
      if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
        struct stat st {};
        isDir = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (isDir) {
        folders.push_back(name);
        continue;
      }
      for (const auto& extension : extensions) {
        if (EndsWithIgnoringAsciiCase(name, extension)) {
          files.push_back(name);
          break;
        }
      }
    }
  }
  std::sort(files.begin(), files.end(), ListingOrderLess);
  std::sort(folders.begin(), folders.end(), ListingOrderLess);
  if (!files.empty()) visit(root, files);
  for (const auto& folder : folders) WalkFolders(root + "/" + folder, extensions, visit);
}

bool WriteFolderPlaylist(const std::string& folder, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  // For folder /m/Artist/Album, rfind yields "/Album" and the playlist becomes
  // /m/Artist/Album/Album.m3u.
  const std::string name = folder + folder.substr(folder.rfind('/')) + ".m3u";
  const std::string temporary = name + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close runs even after a short write, and rename happens only when both succeeded; otherwise
  // the temporary file is removed.
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), name.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

std::vector<std::string> ExtensionsFromArgs(int argc, char** argv, int first) {
  std::vector<std::string> extensions;
  for (int i = first; i < argc; ++i) extensions.push_back(std::string(".") + argv[i]);
  if (extensions.empty()) extensions.emplace_back(".mp3");
  return extensions;
}

}  // namespace bench
