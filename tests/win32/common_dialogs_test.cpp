// The system's own boxes behind TWindowAsk, each driven as a user would: a
// helper thread finds the box the call opened over its owner, reads it, and
// presses its button.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "front/window_texts.h"
#include "support/temp_dir.h"
#include "win32/wide_text.h"
#include "win32/window_ask.h"

namespace ondrill::test {
namespace {

// The ids of the common dialogs' controls: the save dialog's name box, a
// message box's text.
constexpr int kFileNameBox = 0x47c;
constexpr int kMessageText = 0xffff;

class SystemAskTest : public ::testing::Test {
 protected:
  SystemAskTest()
      : owner_(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr)) {}
  ~SystemAskTest() override { ::DestroyWindow(owner_); }

  // Runs `ask` while a helper thread waits for the box it opens over the
  // owner and hands it to `answer`; false when no box came.
  bool Answer(const std::function<void()>& ask, const std::function<void(HWND)>& answer) {
    bool found = false;
    std::thread helper([&] {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (std::chrono::steady_clock::now() < giveUp) {
        HWND box = nullptr;
        while ((box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
          if (::GetWindow(box, GW_OWNER) == owner_ && ::IsWindowVisible(box)) break;
        }
        if (box != nullptr) {
          found = true;
          answer(box);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    ask();
    helper.join();
    return found;
  }

  HWND owner_;
  TempDir dir;
  const TWindowAsk ask_ = SystemAsk();
};

TEST_F(SystemAskTest, TheSaveDialogGivesTheNameTypedInTheFolderItStartedIn) {
  MakeDirs(dir / "Lists");
  std::optional<std::string> chosen;
  ASSERT_TRUE(Answer([&] { chosen = ask_.ChooseSaveName(owner_, dir / "Lists"); },
                     [](HWND box) {
                       ::SetDlgItemTextW(box, kFileNameBox, L"all.m3u");
                       ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     }));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir / "Lists\\all.m3u");

  // Cancelled: nothing.
  ASSERT_TRUE(Answer(
      [&] { chosen = ask_.ChooseSaveName(owner_, dir / "Lists"); },
      [](HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }));
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(SystemAskTest, TheFolderPickerGivesTheFolderTypedAndNothingWhenCancelled) {
  MakeDirs(dir / "Lists\\Inner");
  const std::wstring typed = Wide(dir / "Lists\\Inner");
  std::optional<std::string> chosen;
  ASSERT_TRUE(Answer([&] { chosen = ask_.ChooseFolder(owner_, dir / "Lists"); },
                     [&](HWND box) {
                       const HWND name = ::FindWindowExW(box, nullptr, L"Edit", nullptr);
                       ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
                       ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     }));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, dir / "Lists\\Inner");

  ASSERT_TRUE(Answer(
      [&] { chosen = ask_.ChooseFolder(owner_, dir / "Lists"); },
      [](HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }));
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(SystemAskTest, AnErrorIsAMessageBoxTitledWithTheProgramsName) {
  std::string title, text;
  ASSERT_TRUE(Answer([&] { ask_.ShowError(owner_, "Unable to write to X"); },
                     [&](HWND box) {
                       title = TextOf(box);
                       text = TextOf(::GetDlgItem(box, kMessageText));
                       ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     }));
  EXPECT_EQ(title, kProgramTitle);
  EXPECT_EQ(text, "Unable to write to X");
}

}  // namespace
}  // namespace ondrill::test
