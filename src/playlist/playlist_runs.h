#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/found_file.h"
#include "app/option_state.h"
#include "app/window_port.h"

namespace ondrill {

struct TReaderSet;

// What a run reports besides the files it writes.
struct TRunReport {
  // Files whose ID3v2 tag could not be read ("path: message"); their entries
  // were written with the values found without it.
  std::vector<std::string> TagErrors;
  // Entries and playlists left out ("path: reason").
  std::vector<std::string> Skipped;
  // The playlist files written, in order.
  std::vector<std::string> Written;
};

// "Create Single Playlist": the main window's run with its own readers.
// Reads a copy of the list taken at the start, so a search started meanwhile
// (the run pumps events) cannot change what it writes. Raises OndrillError
// when the playlist cannot be written.
class TConsolidatedRunner {
 public:
  TConsolidatedRunner();
  ~TConsolidatedRunner();
  TConsolidatedRunner(const TConsolidatedRunner&) = delete;
  TConsolidatedRunner& operator=(const TConsolidatedRunner&) = delete;

  TRunReport btnCreateSingleClick(OptionState& state, TFileList mp3List, TLineList& musicList,
                                  TWindowPort& port);

 private:
  std::unique_ptr<TReaderSet> readers_;
};

// "Create All Playlists": the progress window's run.
class TPerFolderRunner {
 public:
  TPerFolderRunner();
  ~TPerFolderRunner();
  TPerFolderRunner(const TPerFolderRunner&) = delete;
  TPerFolderRunner& operator=(const TPerFolderRunner&) = delete;

  // The button's check before the progress window is shown: false when there
  // is nothing to do (storing in a directory whose name is empty); raises
  // "Error, Check Directory Name" when that directory does not exist.
  static bool btnCreateAllClick(const OptionState& state);

  // The progress window's FormActivate: writes one playlist per folder and
  // drives port.Progress(). Raises OndrillError when ScanRoot cannot be made
  // current or a playlist cannot be written; earlier playlists remain.
  TRunReport FormActivate(const OptionState& state, TFileList mp3List, TWindowPort& port);

  // The progress window's FormClose: hides the list bar and the OK button.
  void FormClose(TWindowPort& port);

 private:
  std::unique_ptr<TReaderSet> readers_;
  int folderBarMax_ = 1;  // the folder bar keeps its maximum when a run has no entries
};

}  // namespace ondrill
