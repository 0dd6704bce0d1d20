// The formats and fields dialogs, the About box and the browse buttons:
// their choices reach the options and the settings file.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "front/field_boxes.h"
#include "front/window_texts.h"
#include "platform/profile_file.h"
#include "win32/main_menu.h"
#include "win32/wide_text.h"
#include "window_test_support.h"

namespace ondrill::test {
namespace {

using W = TMainWindow;
using D = TFieldsDialog;

TSettings Stored(const TempDir& dir) {
  return LoadSettings(ProfileFile(dir / kSettingsFileName), dir.Path());
}

TEST_F(WindowTest, TheFormatsDialogHandsItsBoxesBackOnlyByClose) {
  Command(cmFormats);
  TFormatsDialog& formats = window->Formats();
  ASSERT_TRUE(formats.IsOpen());
  // Start-up made mp3 the one format.
  EXPECT_TRUE(Checked(formats.Box(&TFormatFlags::Mp3)));
  EXPECT_FALSE(Checked(formats.Box(&TFormatFlags::Aiff)));
  Click(formats.Box(&TFormatFlags::Mp3));
  Click(formats.Box(&TFormatFlags::Aiff));
  // The title bar's close leaves the formats as they were.
  ::SendMessageW(formats.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(formats.IsOpen());
  EXPECT_TRUE(window->Values().FormatFlags.Mp3);

  Command(cmFormats);
  Click(formats.Box(&TFormatFlags::Mp3));
  Click(formats.Box(&TFormatFlags::Aiff));
  Click(formats.Box(&TFormatFlags::Flac));
  Click(::GetDlgItem(formats.Handle(), IDOK));
  EXPECT_FALSE(formats.IsOpen());
  EXPECT_FALSE(window->Values().FormatFlags.Mp3);
  EXPECT_TRUE(window->Values().FormatFlags.Aiff);
  EXPECT_TRUE(window->Values().FormatFlags.Flac);
  CloseWindow();
  const TFormatFlags stored = Stored(dir).Values.FormatFlags;
  EXPECT_FALSE(stored.Mp3);
  EXPECT_TRUE(stored.Aiff);
  EXPECT_TRUE(stored.Flac);
  EXPECT_FALSE(stored.Ogg);
}

// Each choice of the fields dialog, and the order it leaves, table by table.
TEST_F(WindowTest, TheFieldsDialogsChoicesReachTheOptionsAndTheSettingsFile) {
  struct TCase {
    int Radio;
    std::vector<std::pair<int, int>> Picks;  // box, field code
    bool ByClose;                            // else Escape
    TFieldOrder Expected;
  };
  const std::vector<TCase> cases = {
      {D::kPreset2, {}, false, {2, 3, 4, 0, 0}},  // a preset counts at once
      {D::kPreset1, {}, true, {1, 2, 3, 4, 0}},
      {D::kOther, {{0, fcYear}, {1, fcSong}}, true, {5, 4, 0, 0, 0}},
      // A field picked in the third box with the second blank moves up.
      {D::kOther, {{0, fcAlbum}, {2, fcArtist}}, true, {2, 1, 0, 0, 0}},
      {D::kOther, {{0, fcArtist}}, false, {2, 1, 0, 0, 0}},  // Escape: Other not taken
  };
  for (const TCase& c : cases) {
    Command(cmFields);
    TFieldsDialog& fields = window->Fields();
    ASSERT_TRUE(fields.IsOpen());
    Click(fields.Control(c.Radio));
    for (const auto& [box, code] : c.Picks) {
      const HWND combo = fields.Control(D::kFirstCombo + box);
      EXPECT_TRUE(::IsWindowVisible(combo));
      ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(code), 0);
      ::SendMessageW(fields.Handle(), WM_COMMAND, MAKEWPARAM(D::kFirstCombo + box, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    // In the dialog, whichever of its controls has the focus.
    Key(fields.Control(c.Radio), c.ByClose ? VK_RETURN : VK_ESCAPE);
    EXPECT_FALSE(fields.IsOpen());
    EXPECT_EQ(window->Values().FieldOrder, c.Expected) << c.Radio;
  }
  // Opened again over a chosen order: its boxes show it.
  Command(cmFields);
  EXPECT_EQ(Checked(window->Fields().Control(D::kOther)), true);
  EXPECT_EQ(TextOf(window->Fields().Control(D::kFirstCombo)), "Album");
  EXPECT_EQ(TextOf(window->Fields().Control(D::kFirstCombo + 1)), "Artist");
  Key(window->Fields().Control(D::kOther), VK_ESCAPE);
  CloseWindow();
  EXPECT_EQ(Stored(dir).Values.FieldOrder, (TFieldOrder{2, 1, 0, 0, 0}));
}

TEST_F(WindowTest, TheAboutBoxShowsTheVersionAndClosesByItsButton) {
  Command(cmAbout);
  TAboutBox& about = window->About();
  ASSERT_TRUE(about.IsOpen());
  EXPECT_EQ(TextOf(about.Handle()), kAboutTitle);
  bool version = false;
  for (HWND child = ::GetWindow(about.Handle(), GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    version = version || TextOf(child) == kAboutVersion;
  }
  EXPECT_TRUE(version);
  EXPECT_FALSE(::IsWindowEnabled(window->Handle()));
  Click(::GetDlgItem(about.Handle(), IDOK));
  EXPECT_FALSE(about.IsOpen());
  EXPECT_TRUE(::IsWindowEnabled(window->Handle()));
}

TEST_F(WindowTest, TheBrowseButtonsTakeTheAnswerAndACancelLeavesTheField) {
  Click(W::idCheckStore);
  SetText(Control(W::idEditDirectory), "");
  answers.Folder.reset();
  Click(W::idBrowseDirectory);
  ASSERT_EQ(answers.FolderStarts.size(), 1u);
  // An empty field starts where the program started.
  EXPECT_EQ(answers.FolderStarts[0], dir.Path());
  EXPECT_EQ(TextOf(Control(W::idEditDirectory)), "");
  answers.Folder = dir / "Lists";
  Click(W::idBrowseDirectory);
  EXPECT_EQ(answers.FolderStarts.at(1), dir.Path());
  EXPECT_EQ(window->Values().PlaylistDirectory, dir / "Lists");

  Click(W::idRadioConsolidated);
  SetText(Control(W::idEditName), dir / "old.m3u");
  answers.SaveName = dir / "new.pls";
  Click(W::idBrowseName);
  ASSERT_EQ(answers.SaveStarts.size(), 1u);
  EXPECT_EQ(answers.SaveStarts[0], dir / "old.m3u");
  EXPECT_EQ(window->Values().ConsolidatedFileName, dir / "new.pls");
}

}  // namespace
}  // namespace ondrill::test
