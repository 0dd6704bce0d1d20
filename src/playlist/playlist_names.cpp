#include "playlist/playlist_names.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/ascii.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"
#include "playlist/playlist_forms.h"

namespace ondrill {
std::string PlaylistExtension(const Options& options) {
  const std::string_view extension = PlaylistFormOf(options.ExtendedMode).Extension;
  // UTF-8 names: an M3U playlist says so in its name.
  return options.Utf8Names && extension == ".m3u" ? ".m3u8" : std::string(extension);
}

std::string ConsolidatedPlaylistName(const Options& state) {
  // The directory field is shown only in per-folder mode with storing set.
  std::string name = (!state.Consolidated && state.StoreInDirectory) ? state.PlaylistDirectory
                                                                     : state.ConsolidatedFileName;
  std::erase(name, '"');
  const std::string lower = LowerAscii(name);
  // A name that already holds its form's extension (".m3u" also in ".m3u8") keeps it.
  const std::string_view typed = PlaylistFormOf(state.ExtendedMode).Extension;
  if (lower.find(typed) == std::string::npos) name += PlaylistExtension(state);
  return name;
}

TPlaylistFolder PlaylistFolderOf(const std::string& listedPath) {
  TPlaylistFolder folder;
  folder.Name = FolderName(listedPath);
  folder.Parent = BareFileName(FolderPath(FolderPath(listedPath)));
  // "C:" names a drive, not a folder, and is no part of a file name.
  if (folder.Parent.find(':') != std::string::npos) folder.Parent.clear();
  return folder;
}

std::vector<std::string> UniquePlaylistNames(const std::vector<TPlaylistFolder>& folders) {
  std::map<std::string, int> uses;
  for (const auto& folder : folders) ++uses[FileNameKey(folder.Name)];

  std::vector<std::string> names(folders.size());
  std::set<std::string> taken;
  // Names no other folder shares are kept first, so a made name never displaces one.
  for (size_t i = 0; i < folders.size(); ++i) {
    if (uses[FileNameKey(folders[i].Name)] == 1) {
      names[i] = folders[i].Name;
      taken.insert(FileNameKey(names[i]));
    }
  }
  for (size_t i = 0; i < folders.size(); ++i) {
    if (!names[i].empty() || folders[i].Name.empty()) continue;
    const TPlaylistFolder& folder = folders[i];
    const std::string base =
        folder.Parent.empty() ? folder.Name : folder.Parent + " - " + folder.Name;
    std::string name = base;
    for (int n = 2; taken.count(FileNameKey(name)) != 0; ++n) {
      name = base + " (" + std::to_string(n) + ")";
    }
    taken.insert(FileNameKey(name));
    names[i] = name;
  }
  return names;
}

std::vector<std::string> PerFolderPlaylistNames(const Options& options,
                                                const std::vector<TPlaylistFolder>& folders) {
  if (options.StoreInDirectory) return UniquePlaylistNames(folders);
  std::vector<std::string> names;
  for (const auto& folder : folders) names.push_back(folder.Name);
  return names;
}

std::string MediumSafeName(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("\"*:<>?\\|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  while (!safe.empty() && (safe.back() == '.' || safe.back() == ' ')) safe.pop_back();
  return safe.empty() ? "_" : safe;
}

std::string PerFolderPlaylistPath(const Options& options, const std::string& name,
                                  const std::string& foundPath) {
  const std::string extension = PlaylistExtension(options);
  if (options.StoreInDirectory) {
    return options.PlaylistDirectory + kHostSeparator + name + extension;
  }
  return DirectoryPart(foundPath) + name + extension;
}

}  // namespace ondrill
