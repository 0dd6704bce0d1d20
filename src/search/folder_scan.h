#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/engine_events.h"
#include "app/found_file.h"
#include "app/options.h"
#include "app/stop_token.h"
#include "platform/directory.h"
#include "search/proper_case.h"

namespace ondrill {

// The search: walks a folder and every folder below it, depth first, and lists
// each file matching the enabled patterns. It keeps the state of the current
// search: the files found, the count, the folder searched last.
class TMusicSearch {
 public:
  // Searches `folder` with the options as they are now (later changes reach
  // the next search), for the files of the enabled formats. Returns when the
  // walk has ended, by itself or once `stop` is requested (the caller's: a
  // stop requested before the search starts stops it at once); Found() fills
  // as it goes.
  void Run(const Options& options, const std::string& folder, TEngineEvents& events,
           const TStopToken& stop);
  // The same walk with wildcards of the caller's choosing.
  void Run(const Options& options, const TSearchPatterns& patterns, const std::string& folder,
           TEngineEvents& events, const TStopToken& stop);
  // Searches part of what a search of `root` walks, listed as that search
  // lists it: the files of `folder` (below `root`, or `root` itself), and
  // with `subfolders` those of every folder below it. Watch mode's updates
  // search again only where the tree changed.
  void RunPart(const Options& options, const std::string& root, const std::string& folder,
               bool subfolders, TEngineEvents& events, const TStopToken& stop);

  // Told of each folder's files as soon as they are listed, before its
  // subfolders are walked: the folder (ending with a separator) and the names
  // of the files added from it, in the order of the list. Set before a run.
  using TFolderFiles = std::function<void(const std::string& dir, std::vector<std::string> names)>;
  void OnFolderFiles(TFolderFiles told) { folderFiles_ = std::move(told); }

  bool Active() const { return active_; }
  // The last search ended through its stop token.
  bool Halted() const { return halted_; }
  // Why the last search failed; empty when it did not.
  const std::string& Failure() const { return failure_; }
  const TFileList& Found() const { return found_; }
  // The files found, handed over: the search holds none after.
  TFileList TakeFound() { return std::move(found_); }
  int32_t FilesFound() const { return filesFound_; }
  // The folder of the last search that returned; empty before the first.
  const std::string& ScanRoot() const { return scanRoot_; }

 private:
  void ScanFolder(const std::string& folder);

  // Set for the time of a run.
  const Options* options_ = nullptr;
  TEngineEvents* events_ = nullptr;
  const TStopToken* stop_ = nullptr;
  const TSearchPatterns* slotWildcards_ = nullptr;  // each slot's wildcards, in order

  TFolderFiles folderFiles_;
  bool active_ = false;
  bool halted_ = false;
  std::string failure_;
  TFileList found_;
  int32_t filesFound_ = 0;
  std::string scanRoot_;
  std::vector<DirIdentity> walkPath_;  // folders on the current path of the walk
  // What RunPart asks of the next Run: the walk path above its folder, and
  // whether the subfolders are walked.
  std::vector<DirIdentity> partAbove_;
  bool partFilesOnly_ = false;
  std::string partTop_;  // the folder RunPart searches again
  bool filesOnly_ = false;
  TProperCaser properCaser_;
};

}  // namespace ondrill
