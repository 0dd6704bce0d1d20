#pragma once

#include <string>
#include <vector>

#include "app/found_file.h"
#include "app/option_state.h"
#include "app/window_port.h"
#include "platform/directory.h"
#include "search/proper_case.h"

namespace ondrill {

// The search command of the main window and the recursive scan behind it.
// Between pattern listings it pumps the port's events, through which a
// second press (or Exit) sets StopRequested.
class TMusicSearch {
 public:
  TMusicSearch(OptionState& state, TFileList& mp3List, TLineList& musicList, TWindowPort& port)
      : state_(state), mp3List_(mp3List), musicList_(musicList), port_(port) {}

  // Starts a search of SelectedFolder, or requests a stop when one runs.
  void btnSearchForMusicClick();

  // Lists the matching files of `folder` and of every folder below it.
  void ScanFolder(const std::string& folder);

 private:
  void ShowCount();

  OptionState& state_;
  TFileList& mp3List_;
  TLineList& musicList_;
  TWindowPort& port_;
  std::vector<DirIdentity> walkPath_;  // folders on the current path of the walk
  TProperCaser properCaser_;
};

}  // namespace ondrill
