#pragma once

#include <string>
#include <vector>

#include "app/options.h"

namespace ondrill {

// The consolidated playlist's name: the name field (or, shown instead, the
// directory field) without double quotes, with ".pls" or ".m3u" appended when
// the name holds none in any letter case.
std::string ConsolidatedPlaylistName(const Options& options);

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

// The names of one run's per-folder playlists: as their folders are called,
// made unique when they are gathered in the playlist directory.
std::vector<std::string> PerFolderPlaylistNames(const Options& options,
                                                const std::vector<TPlaylistFolder>& folders);

// The extension of the playlists `options` choose: their form's, ".m3u8"
// for M3U ones with UTF-8 names.
std::string PlaylistExtension(const Options& options);

// Where the per-folder playlist `name` goes: in the playlist directory, or
// next to its songs, in the folder where `foundPath`, one of them, was found
// (proper-casing may have renamed that folder in the listed text).
std::string PerFolderPlaylistPath(const Options& options, const std::string& name,
                                  const std::string& foundPath);

// A playlist name that FAT and exFAT media take: each of " * : < > ? \ | and
// each control character becomes "_", and a trailing dot or space goes.
// A name they take already comes back as it is.
std::string MediumSafeName(const std::string& name);

}  // namespace ondrill
