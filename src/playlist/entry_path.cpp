#include "playlist/entry_path.h"

#include <string_view>
#include <vector>

#include "platform/directory.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"

namespace ondrill {
namespace {

// The parts of a path between separators; "." parts stand for nothing.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(kHostSeparator, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

bool HasParentPart(const std::vector<std::string_view>& parts) {
  for (const auto part : parts) {
    if (part == "..") return true;
  }
  return false;
}

std::string RelativePath(const std::string& listed, std::string_view found,
                         const std::string& playlistFolder, TFolderCheck* check) {
  if (!IsAbsolutePath(found) || !IsAbsolutePath(playlistFolder)) return listed;
  // Mostly the playlist lies beside the file: its name as listed, the rule
  // below without a part list per entry. A ".." anywhere takes the rule's way.
  const size_t separator = found.rfind(kHostSeparator);
  if (separator != std::string_view::npos && found.substr(0, separator) == playlistFolder &&
      playlistFolder.find("..") == std::string::npos) {
    return listed.substr(LastSeparator(listed));
  }
  const std::string foundFolder = DirectoryPart(found);
  const std::vector<std::string_view> folder = Parts(foundFolder);
  const std::vector<std::string_view> from = Parts(playlistFolder);
  // A ".." part means something else once a link lies before it.
  if (HasParentPart(folder) || HasParentPart(from)) return listed;
  size_t common = 0;
  while (common < folder.size() && common < from.size() &&
         SameFileName(folder[common], from[common])) {
    ++common;
  }
  // Nothing in common on Windows is another drive: only the full path reaches it.
  if (common == 0 && kHostPathStyle == PathStyle::Backslash) return listed;

  // The parts below the common folder as listed (proper-cased where it applied);
  // listed and found have the same parts at their ends.
  const std::vector<std::string_view> shown = Parts(listed);
  const size_t below = folder.size() - common + 1;
  if (shown.size() < below) return listed;
  std::string path;
  for (size_t up = common; up < from.size(); ++up) path += std::string("..") + kHostSeparator;
  for (size_t i = shown.size() - below; i < shown.size(); ++i) {
    path += shown[i];
    if (i + 1 < shown.size()) path += kHostSeparator;
  }
  // Going up from a folder reached through a link leads elsewhere: only a path
  // that leads to the very folder of the file is written.
  if (common < from.size()) {
    const std::string reached =
        playlistFolder + kHostSeparator + path.substr(0, path.rfind(kHostSeparator));
    TFolderCheck asked;
    if (check == nullptr) check = &asked;
    if (check->Reached != reached || check->Found != foundFolder || check->Reached.empty()) {
      check->Reached = reached;
      check->Found = foundFolder;
      check->Same = SameFile(reached, foundFolder);
    }
    if (!check->Same) return listed;
  }
  return path;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
  if (kHostPathStyle == PathStyle::Slash) return !path.empty() && path[0] == '/';
  return (path.size() >= 3 && path[1] == ':' && path[2] == '\\') ||
         (!path.empty() && path[0] == '\\');
}

std::string TMediumCut::Of(std::string_view listed, std::string_view found) {
#ifdef _WIN32
  (void)found;
  return listed.find(':') != std::string_view::npos ? CutDriveLetter(listed) : std::string(listed);
#else
  const std::string_view folder = found.substr(0, LastSeparator(found));
  if (!known_ || folder != folder_) {
    known_ = true;
    folder_ = folder;
    // A relative path is taken from where the search started it: the working directory.
    const std::string absolute = !folder.empty() && folder.front() == '/'
                                     ? std::string(folder)
                                     : GetCurrentDir() + '/' + std::string(folder);
    mountPoint_ = MountPointOf(absolute);
  }
  if (mountPoint_.size() <= 1) return std::string(listed);
  // Proper Case changes letters only: the mount point's text keeps its length.
  const std::string absolute = !listed.empty() && listed.front() == '/'
                                   ? std::string(listed)
                                   : GetCurrentDir() + '/' + std::string(listed);
  return absolute.size() > mountPoint_.size() ? absolute.substr(mountPoint_.size())
                                              : std::string(listed);
#endif
}

std::string ListedUnder(TPathMode mode, std::string_view listed, std::string_view found,
                        TMediumCut& cut) {
  return mode == TPathMode::pmCut ? cut.Of(listed, found) : std::string(listed);
}

std::optional<std::string> PathBelow(std::string_view root, const std::string& listed,
                                     std::string_view found) {
  if (root.empty()) return std::nullopt;
  while (root.size() > 1 && root.back() == kHostSeparator) root.remove_suffix(1);
  // "/" and "C:\" end with their separator already.
  const size_t from = root.size() + (root.back() == kHostSeparator ? 0 : 1);
  if (found.size() <= from || !SameFileName(found.substr(0, root.size()), root) ||
      found[from - 1] != kHostSeparator) {
    return std::nullopt;
  }
  // Proper Case changes letters only: a listed text of the found path's
  // length holds its parts as listed.
  if (listed.size() == found.size()) return listed.substr(from);
  return std::string(found.substr(from));
}

std::string WithSeparator(std::string path, TSeparator separator) {
  const char written = separator == TSeparator::spSlash       ? '/'
                       : separator == TSeparator::spBackslash ? '\\'
                                                              : kHostSeparator;
  if (written == kHostSeparator) return path;
  for (char& c : path) {
    if (c == kHostSeparator) c = written;
  }
  return path;
}

std::string EntryPath(const Options& options, const std::string& listed, std::string_view found,
                      const std::string& playlistFolder, TFolderCheck* check) {
  switch (options.PathMode) {
    case TPathMode::pmRemove:
      return BareFileName(listed);
    case TPathMode::pmRelative:
      return RelativePath(listed, found, playlistFolder, check);
    case TPathMode::pmCut: {
      TFolderCheck asked;
      return (check != nullptr ? check : &asked)->Medium.Of(listed, found);
    }
    case TPathMode::pmNone:
      break;
  }
  return listed;
}

}  // namespace ondrill
