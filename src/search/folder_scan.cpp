#include "search/folder_scan.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/path_helpers.h"
#include "platform/path_style.h"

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

// The metadata file ("._NAME") that a Mac leaves beside each file on a medium
// without room for it: not audio, though it carries the song's extension.
bool IsAppleDouble(std::string_view name, const std::string& path, bool plainFile) {
  if (name.substr(0, 2) != "._") return false;
  static constexpr uint8_t kMagic[4] = {0x00, 0x05, 0x16, 0x07};
  uint8_t head[4] = {};
  InputFile file(path, plainFile ? TListedAs::RegularFile : TListedAs::Unknown);
  return file.ReadAt(0, head, sizeof head) == sizeof head &&
         std::equal(head, head + sizeof head, kMagic);
}

}  // namespace

void TMusicSearch::ScanFolder(const std::string& folder) {
  if (stop_->Requested() || folder.empty()) return;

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
  if (listing.Error() != 0) {
    // Its files cannot be listed: said, so nobody takes the list for the
    // whole tree. A part searched again because it went is no news.
    if (folder != partTop_ || DirectoryExists(folder)) {
      events_->FolderUnreadable(folder, SystemErrorText(listing.Error()));
    }
    return;
  }
  // The text listed for a found file: proper-cased where asked. The path
  // mode is the run's to apply.
  const auto listedOf = [&](const std::string& path) { return properCaser_.Apply(path, path); };
  std::string found = dir;
  std::vector<std::string> names;  // of the files listed, for folderFiles_
  bool stopped = false;
  for (const std::vector<std::string>& wildcards : *slotWildcards_) {
    events_->Idle();
    for (const std::string& wildcard : wildcards) {
      // A slot's second wildcard ("*.aif") lists only names that end so:
      // Windows also matches it against names of the first ("x.aiff", whose
      // short name ends in ".AIF"), which would list them twice.
      const std::string_view tail = &wildcard == &wildcards.front()
                                        ? std::string_view()
                                        : std::string_view(wildcard).substr(1);
      listing.ForEachMatching(wildcard,
                              [&](std::string_view name, uint32_t attributes, bool plainFile) {
                                if (stop_->Requested()) {
                                  stopped = true;
                                  return false;
                                }
                                if (attributes == kAttrDirectory) return true;
                                if (!EndsWithIgnoringAsciiCase(name, tail)) return true;
                                found.resize(dir.size());
                                found.append(name);
                                if (IsAppleDouble(name, found, plainFile)) return true;
                                if (options_->ProperCase) {
                                  found_.push_back({listedOf(found), found, plainFile});
                                } else {
                                  found_.push_back({found, found, plainFile});
                                }
                                if (folderFiles_) names.emplace_back(name);
                                // Counted once listed: a list that could not grow keeps the count.
                                ++filesFound_;
                                events_->FilesFound(filesFound_);
                                return true;
                              });
      if (stopped) return;
    }
    events_->FilesFound(filesFound_);
  }
  if (folderFiles_ && !names.empty()) folderFiles_(dir, std::move(names));

  if (filesOnly_) return;
  listing.ForEachMatching("*.*", [&](std::string_view name, uint32_t attributes, bool) {
    if ((attributes & kAttrDirectory) != 0 && name != "." && name != "..") {
      ScanFolder(dir + std::string(name));
    }
    return true;
  });
}

void TMusicSearch::Run(const Options& options, const std::string& folder, TEngineEvents& events,
                       const TStopToken& stop) {
  Run(options, SearchPatternsOf(options.FormatFlags), folder, events, stop);
}

void TMusicSearch::Run(const Options& options, const TSearchPatterns& patterns,
                       const std::string& folder, TEngineEvents& events, const TStopToken& stop) {
  const Options taken = options;  // a change made meanwhile reaches the next search
  options_ = &taken;
  events_ = &events;
  stop_ = &stop;
  slotWildcards_ = &patterns;
  ActiveRun active(active_);
  found_.clear();
  failure_.clear();
  halted_ = false;
  filesFound_ = 0;
  walkPath_ = std::exchange(partAbove_, {});
  filesOnly_ = std::exchange(partFilesOnly_, false);
  properCaser_ = TProperCaser();
  events.SearchStarted();
  try {
    ScanFolder(folder);
  } catch (const std::bad_alloc&) {
    // A failure, not a stop: what was listed before stays, and the stop state
    // is left to a real stop.
    failure_ = "Out of memory: the search ended early";
  } catch (const std::exception& error) {
    failure_ = error.what();
  } catch (...) {
    failure_ = "Unknown error";
  }
  // Read once: a stop requested from now on is the next step's to take.
  halted_ = failure_.empty() && stop.Requested();
  scanRoot_ = folder;
  if (properCaser_.Skipped()) events.ProperCaseSkipped();
  options_ = nullptr;
  events_ = nullptr;
  stop_ = nullptr;
  slotWildcards_ = nullptr;
  if (failure_.empty()) {
    events.SearchEnded(filesFound_, halted_);
  } else {
    events.SearchFailed(filesFound_, failure_);
  }
}

void TMusicSearch::RunPart(const Options& options, const std::string& root,
                           const std::string& folder, bool subfolders, TEngineEvents& events,
                           const TStopToken& stop) {
  // The folders above it are on the walk's path when the whole walk gets
  // there: a link back to one of them is not entered here either.
  partAbove_.clear();
  for (std::string above = folder; above.size() > root.size();) {
    above = WithoutTrailingSeparators(DirectoryPart(above));
    if (const auto identity = IdentityOfDirectory(above)) partAbove_.push_back(*identity);
  }
  partFilesOnly_ = !subfolders;
  partTop_ = folder;
  Run(options, folder, events, stop);
  partTop_.clear();
}

}  // namespace ondrill
