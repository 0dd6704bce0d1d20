#include "search/folder_scan.h"

#include <algorithm>
#include <optional>

#include "platform/path_style.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

constexpr const char* kCaptionBegin = "&Begin Searching";
constexpr const char* kCaptionStop = "&Stop Searching";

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

}  // namespace

void TMusicSearch::ShowCount() {
  port_.SetStatusText(0, "Total  Found: " + std::to_string(state_.FilesFound));
}

void TMusicSearch::ScanFolder(const std::string& folder) {
  if (state_.StopRequested || folder.empty()) return;

  // A folder already on the current path (reached again through a link) is
  // not entered again, so a loop of links cannot make the walk endless.
  const auto identity = IdentityOfDirectory(folder);
  if (identity && std::find(walkPath_.begin(), walkPath_.end(), *identity) != walkPath_.end()) {
    return;
  }
  std::optional<WalkStep> step;
  if (identity) step.emplace(walkPath_, *identity);

  port_.SetStatusText(2, "Message: Searching " + folder + "...");
  const std::string dir = folder.back() == kHostSeparator ? folder : folder + kHostSeparator;

  const int count = state_.SearchPatterns.Count;
  for (int slot = 1; slot <= count; ++slot) {
    port_.PumpEvents();
    // Read when its turn comes: the formats dialog may change it meanwhile.
    const std::string pattern = state_.SearchPatterns.Slot(slot);
    for (const std::string& wildcard : SlotWildcards(pattern)) {
      for (const DirEntry& entry : ListDirectory(dir, wildcard, /*withSizes=*/false)) {
        if (state_.StopRequested) return;
        if (entry.Attributes == kAttrDirectory) continue;
        const std::string found = dir + entry.Name;
        std::string listed = found;
        ++state_.FilesFound;
        if (state_.PathMode == TPathMode::pmCut && listed.find(':') != std::string::npos) {
          listed = CutDriveLetter(listed);
        }
        if (state_.ProperCase) listed = properCaser_.Apply(listed, found);
        mp3List_.push_back({std::move(listed), found});
        ShowCount();
      }
    }
    ShowCount();
  }

  for (const DirEntry& entry : ListDirectory(dir, "*.*", /*withSizes=*/false)) {
    if ((entry.Attributes & kAttrDirectory) == 0 || entry.Name == "." || entry.Name == "..")
      continue;
    ScanFolder(dir + entry.Name);
  }
}

void TMusicSearch::btnSearchForMusicClick() {
  musicList_.clear();
  port_.SetStatusText(0, "Total  Found:");

  if (state_.SearchActive) {
    state_.StopRequested = true;
  } else {
    port_.SetSearchCaption(kCaptionStop);
    port_.SetButtonEnabled(TButton::btnCreateSingle, false);
    port_.SetButtonEnabled(TButton::btnCreateAll, false);
    mp3List_.clear();
    state_.SearchActive = true;
    state_.StopRequested = false;
    port_.SetFolderTreeEnabled(false);
    state_.FilesFound = 0;

    const std::string root = state_.SelectedFolder;
    try {
      walkPath_.clear();
      properCaser_ = TProperCaser();
      ScanFolder(root);
    } catch (...) {
      // However the scan ends, the search must be idle again.
      state_.SearchActive = false;
      port_.SetFolderTreeEnabled(true);
      port_.SetSearchCaption(kCaptionBegin);
      throw;
    }
    state_.ScanRoot = root;
    if (properCaser_.Skipped()) port_.ProperCaseSkipped();

    state_.SearchActive = false;
    port_.SetFolderTreeEnabled(true);
    port_.SetSearchCaption(kCaptionBegin);
    port_.SetButtonEnabled(TButton::btnCreateSingle, true);
    port_.SetButtonEnabled(TButton::btnCreateAll, true);
    if (state_.FilesFound != 0) {
      port_.SetButtonVisible(TButton::btnCreateAll, !state_.Consolidated);
      port_.SetButtonVisible(TButton::btnCreateSingle, state_.Consolidated);
      port_.SetBrowseLabel("File Listing");
      port_.SetStatusText(2, "Message: Finished Search");
    } else {
      port_.SetStatusText(2, "Message: No Files Found");
    }
    if (state_.StopRequested) port_.SetStatusText(2, "Halted By User");
  }

  if (mp3List_.empty()) {
    port_.SetButtonEnabled(TButton::btnCreateSingle, false);
    port_.SetButtonEnabled(TButton::btnCreateAll, false);
  }
}

}  // namespace ondrill
