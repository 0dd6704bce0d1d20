#pragma once

#include <windows.h>

namespace ondrill {

// The commands of the main window's menus and keys.
enum TMenuCommand : int {
  cmExit = 200,
  cmProperCase,
  cmCut,
  cmRemovePath,
  cmRelative,
  cmExtendedM3u,
  cmExtendedPls,
  cmXspf,
  cmMusicFolder,
  cmMergeDiscs,
  cmUtf8Names,
  cmOrderByTags,
  cmPrune,
  cmFormats,
  cmFields,
  cmAbout,
  cmBrowseDirectory,  // Alt+D
  cmBrowseName,       // Alt+N
};

// The menu bar: File, Options (with File Manipulation), Help. `allTitles`:
// every format gives its titles (TagLib is there).
HMENU MakeMainMenu(bool allTitles);
// F6, F7, Alt+D and Alt+N.
HACCEL MakeMainKeys();

}  // namespace ondrill
