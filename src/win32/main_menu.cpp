/*
 * Builds the main window's menu bar and its keyboard accelerator table from the command ids in
 * main_menu.h and the texts in window_texts.h. Each submenu is filled with its items first and
 * then attached to its parent as a popup, so the bar ends up holding File, Options with its File
 * Manipulation submenu, and Help.
 */
#include "win32/main_menu.h"

#include <array>

#include "front/window_texts.h"
#include "win32/wide_text.h"

namespace ondrill {
namespace {

// The id is the command that arrives in WM_COMMAND when the item is chosen.
void Item(HMENU menu, int id, const std::string& text) {
  ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), Wide(text).c_str());
}

// With MF_POPUP the id argument carries the submenu's handle, which is how the submenu is
// attached.
void Popup(HMENU bar, HMENU menu, const char* text) {
  ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), Wide(text).c_str());
}

}  // namespace

// allTitles only picks the wording of the two extended-playlist items.
HMENU MakeMainMenu(bool allTitles) {
  const HMENU bar = ::CreateMenu();
  const HMENU file = ::CreatePopupMenu();
  Item(file, cmExit, kMenuExit);
  Popup(bar, file, kMenuFile);

  const HMENU options = ::CreatePopupMenu();
  const HMENU manipulation = ::CreatePopupMenu();
  Item(manipulation, cmProperCase, kMenuProperCase);
  Item(manipulation, cmCut, kMenuCutDriveLetter);
  Item(manipulation, cmRemovePath, kMenuRemovePath);
  Item(manipulation, cmRelative, kMenuRelative);
  Item(manipulation, cmMusicFolder, kMenuMusicFolder);
  Popup(options, manipulation, kMenuFileManipulation);
  // Without TagLib only MP3 and Ogg files give their titles and play times.
  Item(options, cmExtendedM3u, allTitles ? kMenuExtendedM3u : kMenuExtendedM3uNoTagLib);
  Item(options, cmExtendedPls, allTitles ? kMenuExtendedPls : kMenuExtendedPlsNoTagLib);
  Item(options, cmXspf, kMenuXspf);
  Item(options, cmUtf8Names, kMenuUtf8Names);
  Item(options, cmOrderByTags, kMenuOrderByTags);
  Item(options, cmMergeDiscs, kMenuMergeDiscs);
  Item(options, cmPrune, kMenuPrune);
  ::AppendMenuW(options, MF_SEPARATOR, 0, nullptr);
  // The text after the tab shows as a key hint; the key itself works through the table that
  // MakeMainKeys builds.
  Item(options, cmFormats, std::string(kMenuFormats) + "\tF6");
  Item(options, cmFields, std::string(kMenuFields) + "\tF7");
  Popup(bar, options, kMenuOptions);

  const HMENU help = ::CreatePopupMenu();
  Item(help, cmAbout, kMenuAbout);
  Popup(bar, help, kMenuHelp);
  return bar;
}

HACCEL MakeMainKeys() {
  // Alt+D and Alt+N have no menu item; OnCommand handles their ids together with the two browse
  // buttons.
  std::array<ACCEL, 4> keys = {{
      {FVIRTKEY, VK_F6, cmFormats},
      {FVIRTKEY, VK_F7, cmFields},
      {FVIRTKEY | FALT, 'D', cmBrowseDirectory},
      {FVIRTKEY | FALT, 'N', cmBrowseName},
  }};
  // The system copies the entries, so the local array may go; TMainWindow's destructor destroys
  // the table.
  return ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace ondrill
