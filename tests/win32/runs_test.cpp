// Both playlist runs from the main window's buttons, and the progress window.
#include <gtest/gtest.h>

#include "../audio/audio_files.h"
#include "../playlist/tagged_files.h"
#include "front/event_texts.h"
#include "front/window_texts.h"
#include "win32/main_menu.h"
#include "win32/wide_text.h"
#include "window_test_support.h"

namespace ondrill::test {
namespace {

using W = TMainWindow;

// Helpers for driving both playlist runs and waiting on the progress window.
class RunsTest : public WindowTest {
 protected:
  void SetSearchAndChoose(bool consolidated) {
    Search(dir / "Music");
    // Picking the mode after the search decides which of the two create buttons is shown.
    Click(consolidated ? W::idRadioConsolidated : W::idRadioSingle);
  }
  // Waits for the progress window's run to end.
  void WaitForProgressEnd() {
    ASSERT_TRUE(window->Progress().IsOpen());
    // A run counts as ended only once the session is idle and the progress window has stopped
    // running, within PumpUntil's minute.
    ASSERT_TRUE(
        PumpUntil([this] { return !window->Session().Busy() && !window->Progress().Running(); }));
  }
  HWND ProgressControl(int id) const { return window->Progress().Control(id); }
};

TEST_F(RunsTest, TheConsolidatedRunWritesItsPlaylistInTheSearchedFolder) {
  for (const char* name : {"Music/Rock/a.mp3", "Music/Rock/b.mp3", "Music/Sub/Pop/d.mp3"}) {
    WriteFile(dir / name, "");
  }
  SetSearchAndChoose(/*consolidated=*/true);
  EXPECT_TRUE(::IsWindowVisible(Control(W::idCreateSingle)));
  EXPECT_FALSE(::IsWindowVisible(Control(W::idCreateAll)));
  SetText(Control(W::idEditName), "all songs.m3u");
  Click(W::idCreateSingle);
  WaitIdle();
  // The playlist lands in the searched folder under the name typed, spaces included.
  const std::string playlist = dir / "Music\\all songs.m3u";
  EXPECT_EQ(ReadFile(playlist), Lines({dir / "Music\\Rock\\a.mp3", dir / "Music\\Rock\\b.mp3",
                                       dir / "Music\\Sub\\Pop\\d.mp3"}));
  // Said by the name as typed.
  EXPECT_EQ(window->StatusText(2), PlaylistStoredText("all songs.m3u"));
  EXPECT_TRUE(answers.Errors.empty());

  // Cut: the same entries from the drive's root.
  Command(cmCut);
  Click(W::idCreateSingle);
  WaitIdle();
  EXPECT_EQ(ReadFile(playlist),
            Lines({(dir / "Music\\Rock\\a.mp3").substr(2), (dir / "Music\\Rock\\b.mp3").substr(2),
                   (dir / "Music\\Sub\\Pop\\d.mp3").substr(2)}));
}

TEST_F(RunsTest, ANameOfNoFileIsRefusedWithAMessageAndWritesNothing) {
  WriteFile(dir / "Music/a.mp3", "");
  SetSearchAndChoose(/*consolidated=*/true);
  // The name is empty, only spaces and quotes, or a folder path ending in a backslash, and each
  // leaves no file name.
  for (const char* name : {"", "  \"\" ", "sub\\"}) {
    answers.Errors.clear();
    SetText(Control(W::idEditName), name);
    Click(W::idCreateSingle);
    // The refusal comes before any run starts, so the session never becomes busy.
    EXPECT_FALSE(window->Session().Busy());
    ASSERT_EQ(answers.Errors.size(), 1u) << name;
    EXPECT_EQ(answers.Errors[0], "Type a name for the consolidated playlist");
    EXPECT_EQ(window->StatusText(2), MessageText(answers.Errors[0]));
  }
  EXPECT_TRUE(window->Session().LastRun().Written.empty());
}

// The tree and the choices of the command-line test of the same run, whose
// bytes the Linux build writes too.
TEST_F(RunsTest, ThePerFolderExtendedRunWritesTheFieldsChosenInTheDialog) {
  const std::string m = dir / "Music";
  WriteFile(m + "\\Rock\\1.mp3",
            Id3v23({{"TPE1", "AC/DC"}, {"TIT2", "Thunder"}, {"TRCK", "5"}}) + Audio());
  WriteFile(m + "\\Rock\\2 two.mp3", Audio() + Id3v1("Two", "Band", "", "1999"));
  // broken.mp3 is read without its tag, as the single notice at the end shows.
  WriteFile(m + "\\Pop\\broken.mp3", Id3v2Tag(100000, 30));
  Command(cmExtendedM3u);
  // Other: artist, track, song.
  Command(cmFields);
  TFieldsDialog& fields = window->Fields();
  Click(fields.Control(TFieldsDialog::kOther));
  auto pick = [&](int box, int code) {
    const HWND combo = fields.Control(TFieldsDialog::kFirstCombo + box);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(code), 0);
    ::SendMessageW(fields.Handle(), WM_COMMAND,
                   MAKEWPARAM(TFieldsDialog::kFirstCombo + box, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
  };
  pick(0, fcArtist);
  pick(1, fcTrack);
  pick(2, fcSong);
  Click(fields.Control(IDOK));
  ASSERT_FALSE(fields.IsOpen());
  // The codes 1, 3 and 4 are artist, track and song in the box order; the two unused places stay
  // 0.
  ASSERT_EQ(window->Values().FieldOrder, (TFieldOrder{1, 3, 4, 0, 0}));

  SetSearchAndChoose(/*consolidated=*/false);
  Click(W::idCreateAll);
  WaitForProgressEnd();
  // The main window stays disabled until the progress window is dismissed, even after the run is
  // over.
  EXPECT_FALSE(::IsWindowEnabled(window->Handle()));
  EXPECT_TRUE(::IsWindowVisible(ProgressControl(IDOK)));
  EXPECT_FALSE(::IsWindowVisible(ProgressControl(TProgressWindow::kStop)));
  // PBM_GETRANGE with FALSE returns the upper limit, so this checks that the list bar is full.
  EXPECT_EQ(::SendMessageW(ProgressControl(TProgressWindow::kListBar), PBM_GETPOS, 0, 0),
            ::SendMessageW(ProgressControl(TProgressWindow::kListBar), PBM_GETRANGE, FALSE, 0));
  Click(ProgressControl(IDOK));
  EXPECT_FALSE(window->Progress().IsOpen());
  EXPECT_TRUE(::IsWindowEnabled(window->Handle()));

  EXPECT_EQ(
      ReadFile(m + "\\Pop\\Pop.m3u"),
      Lines({"#EXTM3U", "#EXTINF:0,(no artist) - 00 - (no song title)", m + "\\Pop\\broken.mp3"}));
  // As expected here, AC/DC is written as AC and a missing track as 00, and each entry has an
  // EXTINF line with its length and the fields in the chosen order.
  EXPECT_EQ(ReadFile(m + "\\Rock\\Rock.m3u"),
            Lines({"#EXTM3U", "#EXTINF:3,AC - 05 - Thunder", m + "\\Rock\\1.mp3",
                   "#EXTINF:3,Band - 00 - Two", m + "\\Rock\\2 two.mp3"}));
  // Two playlists written, one for each folder holding music.
  EXPECT_EQ(window->StatusText(2), RunOutcomeText(2, 0, 0));
  // The file read without its tag is told once the progress window is closed.
  ASSERT_EQ(answers.Notices.size(), 1u);
  EXPECT_NE(answers.Notices[0].find(m + "\\Pop\\broken.mp3"), std::string::npos);
}

TEST_F(RunsTest, EscapeOrStopInTheProgressWindowStopsThePerFolderRun) {
  for (const char* name : {"Music/A/a.mp3", "Music/B/b.mp3", "Music/C/c.mp3"}) {
    WriteFile(dir / name, "");
  }
  SetSearchAndChoose(/*consolidated=*/false);
  // The first pass stops with Escape on the stop button and the second with a click on it.
  for (const bool escape : {true, false}) {
    TWorkerHold hold;
    window->SetWorkerPause(hold.Pause());
    Click(W::idCreateAll);
    ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
    // OK is not there to press before the end.
    EXPECT_FALSE(::IsWindowVisible(ProgressControl(IDOK)));
    if (escape) {
      Key(ProgressControl(TProgressWindow::kStop), VK_ESCAPE);
    } else {
      Click(ProgressControl(TProgressWindow::kStop));
    }
    WaitForProgressEnd();
    EXPECT_TRUE(window->Session().LastRun().Halted) << escape;
    // Escape now answers OK.
    Key(ProgressControl(IDOK), VK_ESCAPE);
    EXPECT_FALSE(window->Progress().IsOpen());
    const TRunReport& run = window->Session().LastRun();
    EXPECT_EQ(window->StatusText(2), StoppedText(run.Written.size(), 0));
    EXPECT_LT(run.Written.size(), 3u);
    // The hold is destroyed at the end of each pass, so the pause that points at it is cleared
    // first.
    window->SetWorkerPause({});
  }
}

TEST_F(RunsTest, ClosingTheWindowDuringThePerFolderRunStopsItAndWaits) {
  for (const char* name : {"Music/A/a.mp3", "Music/B/b.mp3"}) WriteFile(dir / name, "");
  SetSearchAndChoose(/*consolidated=*/false);
  TWorkerHold hold;
  window->SetWorkerPause(hold.Pause());
  Click(W::idCreateAll);
  ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
  // Closing while the worker is held has to stop the run and wait for it, with no error reported.
  CloseWindow();
  EXPECT_TRUE(answers.Errors.empty());
}

TEST_F(RunsTest, APlaylistDirectoryThatDoesNotExistIsRefused) {
  WriteFile(dir / "Music/A/a.mp3", "");
  SetSearchAndChoose(/*consolidated=*/false);
  Click(W::idCheckStore);
  SetText(Control(W::idEditDirectory), dir / "Missing");
  Click(W::idCreateAll);
  // The missing folder is refused before any run, so no progress window opens, and the message
  // names that folder.
  EXPECT_FALSE(window->Progress().IsOpen());
  ASSERT_EQ(answers.Errors.size(), 1u);
  EXPECT_NE(answers.Errors[0].find(dir / "Missing"), std::string::npos) << answers.Errors[0];
}

}  // namespace
}  // namespace ondrill::test
