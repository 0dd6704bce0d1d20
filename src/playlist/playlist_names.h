#pragma once

#include <string>
#include <vector>

#include "app/option_state.h"

namespace ondrill {

// The consolidated playlist's name: the name field (or, shown instead, the
// directory field) without double quotes, with ".pls" or ".m3u" appended when
// the name holds none in any letter case.
std::string ConsolidatedPlaylistName(const OptionState& state);

// The folder a per-folder playlist is named after.
struct TPlaylistFolder {
  std::string Name;    // the folder's name, or "Playlist" near the root
  std::string Parent;  // the name of the folder holding it; empty at the root
};

// Names for the playlists of one run gathered in one directory, so none
// overwrites another: folders that share a name are named "Parent - Name", and
// a name still shared gets " (2)", " (3)", ... in walk order. A name no other
// folder shares stays as it is. Names compare as the host's file names do:
// exactly on Linux, ignoring letter case on Windows.
std::vector<std::string> UniquePlaylistNames(const std::vector<TPlaylistFolder>& folders);

// The folder of a listed path as a playlist names it.
TPlaylistFolder PlaylistFolderOf(const std::string& listedPath);

}  // namespace ondrill
