// The part the playlist baselines share with each other: walking a folder tree
// in Ondrill's listing order and writing one extended M3U per folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Calls visit(folder, names) for every folder below and including root that
// holds files ending in one of extensions (".mp3"; letter case ignored), with
// the names sorted as Ondrill lists them; subfolders follow in the same order.
void WalkFolders(const std::string& root, const std::vector<std::string>& extensions,
                 const std::function<void(const std::string& folder,
                                          const std::vector<std::string>& names)>& visit);

// Writes lines, each ended with CR LF, as FOLDER/<folder's name>.m3u through a
// temporary file renamed over it; false when that fails.
bool WriteFolderPlaylist(const std::string& folder, const std::vector<std::string>& lines);

// The extensions named on a command line from argv[first] on, ".mp3" without any.
std::vector<std::string> ExtensionsFromArgs(int argc, char** argv, int first);

}  // namespace bench
