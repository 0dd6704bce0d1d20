#pragma once

#include <string>
#include <string_view>

#include "app/options.h"

namespace ondrill {

// The path a playlist line gets for a found file, for every path mode: the
// bare file name with "remove"; with "relative" the path from the folder that
// holds the playlist (`playlistFolder`, absolute) to the file, its parts as
// listed, or the listed text where no such path is sure to name the file
// (another drive, a ".." part, links that lead elsewhere); otherwise the path
// as listed. `listed` is the entry's text as the run holds it, `found` where
// the file lies.
// `check`, kept from entry to entry of a run, spares the disk: entries come
// folder by folder, and whether going up reaches the found folder is asked
// once per folder.
struct TFolderCheck {
  std::string Reached;  // the folder the relative path leads to
  std::string Found;    // the folder the file was found in
  bool Same = false;
};
std::string EntryPath(const Options& options, const std::string& listed, std::string_view found,
                      const std::string& playlistFolder, TFolderCheck* check = nullptr);

// Whether a path text is absolute for the host: "/..." on Linux; "X:\...",
// "\..." or "\\server\..." on Windows.
bool IsAbsolutePath(std::string_view path);

}  // namespace ondrill
