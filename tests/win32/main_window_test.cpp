// The main window's search, its keys and its settings, driven by messages.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "front/event_texts.h"
#include "front/window_texts.h"
#include "platform/profile_file.h"
#include "win32/main_menu.h"
#include "win32/wide_text.h"
#include "window_test_support.h"

namespace ondrill::test {
namespace {

using W = TMainWindow;

// The music tree every test here searches: five files, of which only the three mp3 files count.
class MainWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    // notes.txt is not audio and is not listed; x.txt gives Empty a subfolder without giving it
    // any music.
    for (const char* name : {"Music/Rock/a.mp3", "Music/Rock/b.mp3", "Music/Sub/Pop/d.mp3",
                             "Music/Sub/Pop/notes.txt", "Music/Empty/Deeper/x.txt"}) {
      WriteFile(dir / name, "");
    }
    // The files are written before the base SetUp opens the window, so its tree already sees them.
    WindowTest::SetUp();
  }
  bool Visible(int id) const { return ::IsWindowVisible(Control(id)) != 0; }
  bool Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != 0; }
  // MF_BYCOMMAND looks the item up by its command id; MF_CHECKED is masked out of the returned
  // state.
  bool MenuChecked(int id) const {
    return (::GetMenuState(::GetMenu(window->Handle()), static_cast<UINT>(id), MF_BYCOMMAND) &
            MF_CHECKED) != 0;
  }
};

TEST_F(MainWindowTest, ASearchListsTheFoundFilesWithItsCountAndOffersTheRun) {
  EXPECT_EQ(TextOf(Control(W::idSearch)), kBeginSearching);
  EXPECT_FALSE(Visible(W::idCreateAll));
  Search(dir / "Music");
  // Three rows: a.mp3, b.mp3 and d.mp3, while both .txt files are left out.
  ASSERT_EQ(ListCount(), 3);
  EXPECT_EQ(ListText(0), dir / "Music\\Rock\\a.mp3");
  EXPECT_EQ(ListText(1), dir / "Music\\Rock\\b.mp3");
  EXPECT_EQ(ListText(2), dir / "Music\\Sub\\Pop\\d.mp3");
  EXPECT_EQ(window->StatusText(0), CounterText(3));
  EXPECT_EQ(window->StatusText(2), SearchEndedText(3));
  EXPECT_EQ(TextOf(Control(W::idBrowseHeading)), kBrowseHeadingFound);
  // The per-folder mode's button, ready; the consolidated one stays hidden.
  EXPECT_TRUE(Visible(W::idCreateAll) && Enabled(W::idCreateAll));
  EXPECT_FALSE(Visible(W::idCreateSingle));
  EXPECT_EQ(TextOf(Control(W::idSearch)), kBeginSearching);
  EXPECT_TRUE(Enabled(W::idTree));

  // The cut mode shows the list without the drive, at once.
  Command(cmCut);
  // substr(2) drops the drive letter and its colon, so a path such as C:\t\Music\Rock\a.mp3
  // becomes \t\Music\Rock\a.mp3.
  EXPECT_EQ(ListText(0), (dir / "Music\\Rock\\a.mp3").substr(2));
}

TEST_F(MainWindowTest, TheSearchButtonStopsTheSearchWhichKeepsWhatItFound) {
  TWorkerHold hold;
  window->SetWorkerPause(hold.Pause());
  window->Tree().SelectPath(dir / "Music");
  Click(W::idSearch);
  // The worker is now parked inside the hold, so the search is known to be still running.
  ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
  // While it runs: the button stops it, nothing else starts.
  EXPECT_EQ(TextOf(Control(W::idSearch)), kStopSearching);
  EXPECT_FALSE(Enabled(W::idTree));
  EXPECT_FALSE(Enabled(W::idCreateAll));
  // The second click requests the stop, and that request is what ends the hold's loop, since the
  // hold is never released.
  Click(W::idSearch);
  WaitIdle();
  EXPECT_TRUE(window->Session().SearchHalted());
  EXPECT_EQ(window->StatusText(2), HaltedText());
  EXPECT_EQ(ListCount(), static_cast<int>(window->Session().Found().size()));
  // Held at its first pause, the search cannot have listed all three files.
  EXPECT_LT(ListCount(), 3);
  EXPECT_EQ(TextOf(Control(W::idSearch)), kBeginSearching);
  EXPECT_TRUE(Enabled(W::idTree));
}

TEST_F(MainWindowTest, AFolderWithoutFoldersHasNoExpandButton) {
  const HTREEITEM music = window->Tree().ItemOf(dir / "Music");
  const HTREEITEM rock = window->Tree().ItemOf(dir / "Music\\Rock");
  const HTREEITEM empty = window->Tree().ItemOf(dir / "Music\\Empty");
  ASSERT_TRUE(music && rock && empty);
  auto children = [&](HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_CHILDREN;
    data.hItem = item;
    ::SendMessageW(Control(W::idTree), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    // A cChildren of 1 gives the item its expand button and 0 removes it.
    return data.cChildren;
  };
  EXPECT_EQ(children(music), 1);
  EXPECT_EQ(children(empty), 1);  // it holds a folder
  EXPECT_EQ(children(rock), 0);
  // Listed when first opened, in name order.
  ::SendMessageW(Control(W::idTree), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(music));
  std::vector<std::string> names;
  for (auto item = TreeView_GetChild(Control(W::idTree), music); item != nullptr;
       item = TreeView_GetNextSibling(Control(W::idTree), item)) {
    // Expanding fills the children only now, and the loop walks them in the order the tree holds
    // them.
    names.push_back(window->Tree().PathOf(item));
  }
  EXPECT_EQ(names, (std::vector<std::string>{dir / "Music\\Empty", dir / "Music\\Rock",
                                             dir / "Music\\Sub"}));
}

TEST_F(MainWindowTest, KeysSearchOpenTheDialogsAndMoveTheFocus) {
  window->Tree().SelectPath(dir / "Music");
  // Alt+B: the search button's access key.
  Key(window->Handle(), 'B', /*alt=*/true);
  WaitIdle();
  EXPECT_EQ(ListCount(), 3);

  // F6 opens the formats dialog; Escape closes it without taking its boxes.
  Key(Control(W::idTree), VK_F6);
  ASSERT_TRUE(window->Formats().IsOpen());
  EXPECT_FALSE(::IsWindowEnabled(window->Handle()));
  // SetChecked changes the box directly, so Escape has to undo a box that the dialog itself never
  // saw clicked.
  SetChecked(window->Formats().Box(&TFormatFlags::Flac), true);
  // Pressed in the dialog, whichever of its controls has the focus.
  Key(window->Formats().Box(&TFormatFlags::Flac), VK_ESCAPE);
  EXPECT_FALSE(window->Formats().IsOpen());
  EXPECT_FALSE(window->Values().FormatFlags.Flac);
  EXPECT_TRUE(::IsWindowEnabled(window->Handle()));
  // Enter takes them.
  Key(Control(W::idTree), VK_F6);
  SetChecked(window->Formats().Box(&TFormatFlags::Flac), true);
  Key(window->Formats().Box(&TFormatFlags::Flac), VK_RETURN);
  EXPECT_FALSE(window->Formats().IsOpen());
  EXPECT_TRUE(window->Values().FormatFlags.Flac);

  // F7 the fields dialog.
  Key(Control(W::idTree), VK_F7);
  EXPECT_TRUE(window->Fields().IsOpen());
  Key(window->Fields().Control(TFieldsDialog::kPreset1), VK_ESCAPE);
  EXPECT_FALSE(window->Fields().IsOpen());

  // Tab goes from the tree to the list, then to the checked mode.
  ::SetFocus(Control(W::idTree));
  Key(Control(W::idTree), VK_TAB);
  EXPECT_EQ(::GetFocus(), Control(W::idList));
  Key(Control(W::idList), VK_TAB);
  EXPECT_EQ(::GetFocus(), Control(W::idRadioSingle));

  // Alt+L: the consolidated mode; its field and Alt+N's save dialog.
  Key(window->Handle(), 'L', /*alt=*/true);
  EXPECT_TRUE(window->Values().Consolidated);
  answers.SaveName = dir / "Lists\\all.m3u";
  Key(window->Handle(), 'N', /*alt=*/true);
  ASSERT_EQ(answers.SaveStarts.size(), 1u);
  // The save dialog is offered the folder selected in the tree, dir\Music, as its start.
  EXPECT_EQ(answers.SaveStarts[0], dir / "Music");
  EXPECT_EQ(window->Values().ConsolidatedFileName, dir / "Lists\\all.m3u");
}

TEST_F(MainWindowTest, TheSettingsAreReadAtStartAndWrittenOnClose) {
  Command(cmProperCase);
  Command(cmExtendedPls);
  Command(cmRelative);
  Click(W::idCheckStore);
  answers.Folder = dir / "Lists";
  Click(W::idBrowseDirectory);
  ASSERT_EQ(answers.FolderStarts.size(), 1u);
  EXPECT_EQ(TextOf(Control(W::idEditDirectory)), dir / "Lists");
  window->Tree().SelectPath(dir / "Music\\Rock");
  // Closing writes the settings file, which LoadSettings then reads back without the window.
  CloseWindow();

  const TSettings stored = LoadSettings(ProfileFile(dir / kSettingsFileName), dir.Path());
  EXPECT_TRUE(stored.Values.ProperCase);
  EXPECT_EQ(stored.Values.ExtendedMode, TExtendedMode::emPls);
  EXPECT_EQ(stored.Values.PathMode, TPathMode::pmRelative);
  EXPECT_TRUE(stored.Values.StoreInDirectory);
  EXPECT_EQ(stored.Values.PlaylistDirectory, dir / "Lists");
  EXPECT_EQ(stored.StartFolder, dir / "Music\\Rock");

  // CloseWindow has already reset the window, so OpenWindow builds a new one from the stored
  // settings.
  OpenWindow();
  EXPECT_TRUE(MenuChecked(cmProperCase));
  EXPECT_TRUE(MenuChecked(cmExtendedPls));
  EXPECT_FALSE(MenuChecked(cmExtendedM3u));
  EXPECT_TRUE(MenuChecked(cmRelative));
  EXPECT_TRUE(Checked(Control(W::idCheckStore)));
  EXPECT_TRUE(Visible(W::idEditDirectory));
  EXPECT_EQ(window->Tree().SelectedPath(), dir / "Music\\Rock");
}

// The choices for other readers: XSPF among the exclusive forms, the merge
// check, and the music folder, asked for, shown in its item, cleared again.
TEST_F(MainWindowTest, TheChoicesForOtherReadersReachTheOptionsAndTheSettings) {
  Command(cmExtendedPls);
  Command(cmXspf);
  EXPECT_TRUE(MenuChecked(cmXspf));
  // The extended forms exclude one another: taking XSPF clears PLS.
  EXPECT_FALSE(MenuChecked(cmExtendedPls));
  EXPECT_EQ(window->Values().ExtendedMode, TExtendedMode::emXspf);
  Command(cmMergeDiscs);
  EXPECT_TRUE(window->Values().MergeDiscs && MenuChecked(cmMergeDiscs));

  answers.Folder = dir / "Music";
  Command(cmMusicFolder);
  EXPECT_EQ(window->Values().RelativeTo, dir / "Music");
  EXPECT_TRUE(MenuChecked(cmMusicFolder));
  wchar_t text[512] = {};
  ::GetMenuStringW(::GetMenu(window->Handle()), cmMusicFolder, text, 512, MF_BYCOMMAND);
  // The menu item's text is the set prefix followed by the chosen folder.
  EXPECT_EQ(Narrow(text), kMenuMusicFolderSet + dir / "Music");
  Command(cmMusicFolder);
  EXPECT_TRUE(window->Values().RelativeTo.empty());
  EXPECT_FALSE(MenuChecked(cmMusicFolder));
  // The first command asks for the folder and sets it, the second clears it, and the third asks
  // again; answers.Folder still gives dir\Music, so that is what the file keeps.
  Command(cmMusicFolder);
  CloseWindow();

  const TSettings stored = LoadSettings(ProfileFile(dir / kSettingsFileName), dir.Path());
  EXPECT_EQ(stored.Values.ExtendedMode, TExtendedMode::emXspf);
  EXPECT_TRUE(stored.Values.MergeDiscs);
  EXPECT_EQ(stored.Values.RelativeTo, dir / "Music");
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsSaidAtClose) {
  // A folder where the file should be: nothing can replace it.
  MakeDirs(dir / kSettingsFileName);
  CloseWindow();
  ASSERT_EQ(answers.Errors.size(), 1u);
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the text.
  EXPECT_EQ(answers.Errors[0].rfind("Unable to write to ", 0), 0u) << answers.Errors[0];
}

TEST_F(MainWindowTest, ClosingTheWindowDuringASearchStopsItAndWaits) {
  TWorkerHold hold;
  window->SetWorkerPause(hold.Pause());
  window->Tree().SelectPath(dir / "Music");
  Click(W::idSearch);
  ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
  // The worker is still held; closing has to stop it, through its stop request, and wait for it
  // without reporting any error.
  CloseWindow();
  EXPECT_TRUE(answers.Errors.empty());
}

}  // namespace
}  // namespace ondrill::test
