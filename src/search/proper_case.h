#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ondrill {

// Proper Case as the search applies it. A proper-cased name on a file system
// that looks names up by exact case names no file, so a part of a path is
// proper-cased only where the folder holding it ignores case; the others keep
// theirs. Which file systems ignore case is decided once per device met on the
// paths (a path can cross several: a stick mounted below a case-sensitive disk).
// On Windows every part is proper-cased, as there names always ignore case.
class TProperCaser {
 public:
  // The listed form of a found file: `listed` is its text so far (on Windows
  // with the drive letter cut), `found` where it lies.
  std::string Apply(const std::string& listed, const std::string& found);

  // Some part kept its case because its folder's names are case-sensitive.
  bool Skipped() const { return skipped_; }

 private:
  // Whether names in `folder` may be proper-cased, told by `name`, one of its
  // entries that proper-casing would change; empty when it cannot be told.
  std::optional<bool> IgnoresCase(const std::string& folder, const std::string& name);
  // `name` proper-cased when `folder` allows it.
  std::string Part(const std::string& folder, const std::string& name,
                   std::optional<bool>* decided = nullptr);
  std::string ListedFolder(const std::string& folder);

  std::map<uint64_t, bool> ignoresCase_;  // by device
  std::string lastFolder_;                // the folder of the last file, as found
  std::string lastListedFolder_;          // and as listed
  std::optional<bool> lastIgnoresCase_;   // and whether it ignores case
  bool skipped_ = false;
};

}  // namespace ondrill
