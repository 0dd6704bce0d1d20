/*
 * Recognises folders named as discs of an album and merges the groups of files in those folders
 * into one playlist per album. MergedDiscGroups gathers the disc folders under their parents and
 * drops any parent that holds files itself or has other folders of files below it. It sorts each
 * remaining album's discs by number, then by name, and places the merged group where its first
 * disc comes in walk order; every other group stays a playlist of its own.
 */
#include "playlist/disc_folders.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/ascii.h"
#include "platform/path_helpers.h"

namespace ondrill {

std::optional<int> DiscNumberOf(std::string_view name) {
  const std::string lower = LowerAscii(name);
  std::string_view rest = lower;
  bool marked = false;
  for (const std::string_view mark : {"cd", "disc", "disk"}) {
    if (rest.substr(0, mark.size()) == mark) {
      rest.remove_prefix(mark.size());
      marked = true;
      break;
    }
  }
  if (!marked) return std::nullopt;
  // At most one space is taken: "CD 2" and "CD2" pass, but "CD  2" leaves " 2", which has no
  // digits.
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  int number = 0;
  size_t digits = 0;
  // A disc number is short; a long run of digits is a name, not a disc.
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && digits < 4) {
    number = number * 10 + (rest[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  rest.remove_prefix(digits);
  // "Disc 01 - Live" gives 1; "Disc 1 -" and "Disc1a" give nothing; "Disc 12345" stops at four
  // digits with "5" left over, so it gives nothing.
  if (rest.empty() || (rest.substr(0, 3) == " - " && rest.size() > 3)) return number;
  return std::nullopt;
}

std::vector<TMergedGroup> MergedDiscGroups(const std::vector<std::string>& folders) {
  // The albums that may merge: parents of disc folders, with their discs.
  std::map<std::string, std::vector<size_t>> discs;
  for (size_t g = 0; g < folders.size(); ++g) {
    const std::string parent = FolderPath(folders[g]);
    if (parent != folders[g] && DiscNumberOf(BareFileName(folders[g]))) {
      discs[parent].push_back(g);
    }
  }
  // An album with files of its own, or with any other folder of files below
  // it, keeps its discs apart.
  std::set<std::string> apart;
  for (size_t g = 0; g < folders.size() && !discs.empty(); ++g) {
    const std::string& folder = folders[g];
    const std::string parent = FolderPath(folder);
    // Walks from the folder itself upward, and any album met on the way is kept apart unless this
    // folder is one of its discs right below it.
    for (std::string above = folder;;) {
      const auto album = discs.find(above);
      if (album != discs.end()) {
        // With album A and disc A\CD1, group A\CD1 passes, but group A or A\CD1\Bonus marks A
        // apart.
        const bool discOfIt =
            above == parent &&
            std::find(album->second.begin(), album->second.end(), g) != album->second.end();
        if (!discOfIt) apart.insert(above);
      }
      const std::string up = FolderPath(above);
      // Stops once going up gives the same folder or an empty one.
      if (up == above || up.empty()) break;
      above = up;
    }
  }
  std::vector<int> mergedInto(folders.size(), -1);
  std::vector<std::vector<size_t>> merged;
  for (auto& [album, members] : discs) {
    if (apart.count(album) != 0) continue;
    std::stable_sort(members.begin(), members.end(), [&](size_t a, size_t b) {
      // The dereference holds, since a group joins `discs` only when DiscNumberOf found a number.
      const int da = *DiscNumberOf(BareFileName(folders[a]));
      const int db = *DiscNumberOf(BareFileName(folders[b]));
      return da != db ? da < db : BareFileName(folders[a]) < BareFileName(folders[b]);
    });
    // Each disc group points to its album's index in `merged`; the other groups keep -1.
    for (size_t g : members) mergedInto[g] = static_cast<int>(merged.size());
    merged.push_back(members);
  }
  std::vector<TMergedGroup> groups;
  std::vector<bool> placed(merged.size(), false);
  for (size_t g = 0; g < folders.size(); ++g) {
    if (mergedInto[g] < 0) {
      groups.push_back({{g}, false});
    } else if (!placed[static_cast<size_t>(mergedInto[g])]) {
      placed[static_cast<size_t>(mergedInto[g])] = true;
      groups.push_back({merged[static_cast<size_t>(mergedInto[g])], true});
    }
  }
  return groups;
}

}  // namespace ondrill
