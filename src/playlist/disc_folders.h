#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondrill {

// The number of a folder named as one disc of an album: "CD1", "CD 2",
// "Disc 01", "Disk2", in any letter case, optionally followed by " - " and
// a title. Nothing for any other name.
std::optional<int> DiscNumberOf(std::string_view name);

// One playlist of a per-folder run whose discs are merged: its groups of
// found files, and whether they are the discs of an album.
struct TMergedGroup {
  std::vector<size_t> Parts;
  bool Album = false;
};

// The playlists of a per-folder run whose discs are merged, given the folder
// of each group of found files in walk order. A folder
// whose listed files all lie in disc folders right below it makes one list of
// those groups, in disc-number order (ties by name), placed where its first
// disc comes; a folder with files of its own, or with any other folder of
// files below it, is left alone. Every other group is a playlist of itself.
std::vector<TMergedGroup> MergedDiscGroups(const std::vector<std::string>& folders);

}  // namespace ondrill
