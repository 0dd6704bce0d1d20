#include "search/folder_scan.h"

#include <algorithm>
#include <optional>

#include "platform/path_style.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

// Keeps a folder on the walk path for as long as the scan is inside it.
class WalkStep {
 public:
  WalkStep(std::vector<DirIdentity>& path, DirIdentity id) : path_(path) { path_.push_back(id); }
  ~WalkStep() { path_.pop_back(); }
  WalkStep(const WalkStep&) = delete;
  WalkStep& operator=(const WalkStep&) = delete;

 private:
  std::vector<DirIdentity>& path_;
};

// Marks the search as running for as long as it runs, however it ends.
class ActiveRun {
 public:
  explicit ActiveRun(bool& active) : active_(active) { active_ = true; }
  ~ActiveRun() { active_ = false; }
  ActiveRun(const ActiveRun&) = delete;
  ActiveRun& operator=(const ActiveRun&) = delete;

 private:
  bool& active_;
};

}  // namespace

void TMusicSearch::ScanFolder(const std::string& folder) {
  if (stop_.Requested() || folder.empty()) return;

  // A folder already on the current path (reached again through a link) is
  // not entered again, so a loop of links cannot make the walk endless.
  const auto identity = IdentityOfDirectory(folder);
  if (identity && std::find(walkPath_.begin(), walkPath_.end(), *identity) != walkPath_.end()) {
    return;
  }
  std::optional<WalkStep> step;
  if (identity) step.emplace(walkPath_, *identity);

  events_->FolderEntered(folder);
  const std::string dir = folder.back() == kHostSeparator ? folder : folder + kHostSeparator;

  // Read once: every pattern's entries and the subfolders come from it.
  const TFolderListing listing(dir);
  const bool cut = options_->PathMode == TPathMode::pmCut;
  std::string found = dir;
  bool stopped = false;
  for (const std::vector<std::string>& wildcards : slotWildcards_) {
    events_->Idle();
    for (const std::string& wildcard : wildcards) {
      listing.ForEachMatching(wildcard,
                              [&](std::string_view name, uint32_t attributes, bool plainFile) {
                                if (stop_.Requested()) {
                                  stopped = true;
                                  return false;
                                }
                                if (attributes == kAttrDirectory) return true;
                                found.resize(dir.size());
                                found.append(name);
                                ++filesFound_;
                                const bool hasDrive = cut && found.find(':') != std::string::npos;
                                if (hasDrive || options_->ProperCase) {
                                  std::string listed = hasDrive ? CutDriveLetter(found) : found;
                                  if (options_->ProperCase)
                                    listed = properCaser_.Apply(listed, found);
                                  found_.push_back({listed, found, plainFile});
                                } else {
                                  found_.push_back({found, found, plainFile});
                                }
                                events_->FilesFound(filesFound_);
                                return true;
                              });
      if (stopped) return;
    }
    events_->FilesFound(filesFound_);
  }

  listing.ForEachMatching("*.*", [&](std::string_view name, uint32_t attributes, bool) {
    if ((attributes & kAttrDirectory) != 0 && name != "." && name != "..") {
      ScanFolder(dir + std::string(name));
    }
    return true;
  });
}

void TMusicSearch::Run(const Options& options, const std::string& folder, TEngineEvents& events) {
  const Options taken = options;  // a change made meanwhile reaches the next search
  options_ = &taken;
  events_ = &events;
  slotWildcards_.clear();
  for (int slot = 1; slot <= taken.SearchPatterns.Count; ++slot) {
    slotWildcards_.push_back(SlotWildcards(taken.SearchPatterns.Slot(slot)));
  }
  ActiveRun active(active_);
  found_.clear();
  stop_.Reset();
  filesFound_ = 0;
  walkPath_.clear();
  properCaser_ = TProperCaser();
  events.SearchStarted();
  try {
    ScanFolder(folder);
  } catch (...) {
    // However the walk ends, the search is idle again and says so.
    options_ = nullptr;
    events_ = nullptr;
    events.SearchEnded(filesFound_, true);
    throw;
  }
  scanRoot_ = folder;
  if (properCaser_.Skipped()) events.ProperCaseSkipped();
  options_ = nullptr;
  events_ = nullptr;
  events.SearchEnded(filesFound_, stop_.Requested());
}

}  // namespace ondrill
