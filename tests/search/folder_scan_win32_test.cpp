// The scan on the system's own listing: backslash paths, drive letters,
// attribute words and the system's order.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/input_file.h"
#include "platform/path_helpers.h"
#include "playlist/entry_path.h"
#include "scan_fixture.h"
#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// A drive letter for a folder, as the subst command makes one; gone with the object.
class SubstDrive {
 public:
  explicit SubstDrive(const std::string& folder) {
    const DWORD used = ::GetLogicalDrives();
    for (char letter = 'Y'; letter > 'D'; --letter) {
      if ((used & (1u << (letter - 'A'))) != 0) continue;
      const std::string name = std::string(1, letter) + ":";
      if (::DefineDosDeviceA(0, name.c_str(), folder.c_str())) name_ = name;
      break;
    }
  }
  ~SubstDrive() {
    if (!name_.empty()) ::DefineDosDeviceA(DDD_REMOVE_DEFINITION, name_.c_str(), nullptr);
  }
  SubstDrive(const SubstDrive&) = delete;
  SubstDrive& operator=(const SubstDrive&) = delete;
  // "Y:\", or empty when no drive could be made.
  std::string Root() const { return name_.empty() ? std::string() : name_ + "\\"; }

 private:
  std::string name_;
};

class FolderScanWin32 : public test::ScanFixture {
 protected:
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& f : Found()) out.emplace_back(f.Listed);
    return out;
  }
};

TEST_F(FolderScanWin32, ListsBackslashPathsAndCutsRealDriveLetters) {
  test::WriteFile(dir / "ROCK\\MY SONG.MP3", "x");
  test::WriteFile(dir / "top.mp3", "");
  const std::string root = dir.Path();  // such as C:\users\me\Temp\ondrill-test-1
  ASSERT_EQ(root[1], ':');

  Search(root);
  EXPECT_EQ(Listed(), (std::vector<std::string>{root + "\\top.mp3", root + "\\ROCK\\MY SONG.MP3"}));
  EXPECT_EQ(events.Folders.back(), root + "\\ROCK");

  // The search lists the paths as found, proper-cased; the run cuts the drive letter.
  options.PathMode = TPathMode::pmCut;
  options.ProperCase = true;
  Search(root);
  ASSERT_EQ(Found().size(), 2u);
  EXPECT_EQ(Found()[1].Listed, MakeProperCase(root + "\\ROCK\\MY SONG.MP3"));
  TMediumCut medium;
  const std::string cut = medium.Of(Found()[1].Listed, Found()[1].FoundPath);
  EXPECT_EQ(cut, MakeProperCase(root.substr(2) + "\\ROCK\\MY SONG.MP3"));
  EXPECT_EQ(cut.substr(cut.size() - 17), "\\Rock\\My Song.mp3");
  EXPECT_EQ(cut[0], '\\');
  EXPECT_EQ(FolderName(cut), "Rock");
  EXPECT_EQ(Found()[1].FoundPath, root + "\\ROCK\\MY SONG.MP3");
  EXPECT_EQ(InputFile(std::string(Found()[1].FoundPath)).Size(), 1);
}

// Removes what a test put on a scratch drive.
class ScratchFiles {
 public:
  ScratchFiles(std::string root, std::vector<std::string> names)
      : root_(std::move(root)), names_(std::move(names)) {
    for (const auto& name : names_) test::WriteFile(root_ + name, "");
  }
  ~ScratchFiles() {
    for (const auto& name : names_) {
      const std::string path = root_ + name;
      ::DeleteFileA(path.c_str());
      ::RemoveDirectoryA(path.substr(0, path.rfind('\\')).c_str());
    }
  }
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

 private:
  std::string root_;
  std::vector<std::string> names_;
};

TEST_F(FolderScanWin32, ADriveRootIsSearchedWithoutADoubledSeparator) {
  // A drive letter for the test folder (the subst command's way) where the
  // system lets it reach files; otherwise an empty scratch drive the test
  // run offers (Wine: a drive letter mapped to an empty folder).
  test::WriteFile(dir / "probe", "");
  const SubstDrive drive(dir.Path());
  std::string root = drive.Root();
  if (root.empty() || ::GetFileAttributesA((root + "probe").c_str()) == INVALID_FILE_ATTRIBUTES) {
    char scratch[8] = {};
    if (::GetEnvironmentVariableA("ONDRILL_TEST_SCRATCH_DRIVE", scratch, sizeof scratch) != 2) {
      GTEST_SKIP() << "no drive letter could be made for the test folder, and no scratch drive";
    }
    root = std::string(scratch) + "\\";
  } else {
    ::DeleteFileA((root + "probe").c_str());
  }
  const ScratchFiles files(root, {"top.mp3", "sub\\in.mp3"});

  Search(root);
  EXPECT_EQ(Listed(), (std::vector<std::string>{root + "top.mp3", root + "sub\\in.mp3"}));
  EXPECT_EQ(events.Folders, (std::vector<std::string>{root, root + "sub"}));
  EXPECT_EQ(search.ScanRoot(), root);

  options.PathMode = TPathMode::pmCut;
  Search(root);
  std::vector<std::string> cut;
  TMediumCut medium;
  for (const auto& file : Found()) cut.push_back(medium.Of(file.Listed, file.FoundPath));
  ASSERT_EQ(cut, (std::vector<std::string>{"\\top.mp3", "\\sub\\in.mp3"}));
  EXPECT_EQ(FolderName(cut[0]), "Playlist");
}

// Z:\ is the whole host file system under Wine: stop as soon as the walk
// leaves the root, and look at the first folder it entered.
TEST_F(FolderScanWin32, TheRootOfARealDriveIsNotDoubledEither) {
  std::string root = "Z:\\";
  if (::GetDriveTypeA(root.c_str()) <= DRIVE_NO_ROOT_DIR) root = dir.Path().substr(0, 3);
  events.OnIdle = [&] {
    if (events.Idles == 2) stop.Request();
  };
  Search(root);
  const std::vector<std::string>& entered = events.Folders;
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0], root);
  EXPECT_EQ(entered[1].rfind(root, 0), 0u);
  EXPECT_NE(entered[1][root.size()], '\\') << entered[1];
  EXPECT_TRUE(search.Halted());
}

TEST_F(FolderScanWin32, OnlyAPlainDirectoryIsSkippedAsAFile) {
  test::WriteFile(dir / "plain.mp3\\in1.mp3", "");
  test::WriteFile(dir / "hidden.mp3\\in2.mp3", "");
  test::WriteFile(dir / "hiddenfile.mp3", "");
  ASSERT_TRUE(::SetFileAttributesA((dir / "hidden.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(::SetFileAttributesA((dir / "hiddenfile.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(::GetFileAttributesA((dir / "hidden.mp3").c_str()),
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));

  Search(dir.Path());
  std::vector<std::string> listed = Listed();
  std::sort(listed.begin(), listed.end());
  // The hidden folder (attribute word 18) is listed as a file and still searched.
  EXPECT_EQ(listed, (std::vector<std::string>{dir / "hidden.mp3", dir / "hidden.mp3\\in2.mp3",
                                              dir / "hiddenfile.mp3", dir / "plain.mp3\\in1.mp3"}));
}

TEST_F(FolderScanWin32, FilesComeInTheSystemsOrderGroupedByPattern) {
  for (const char* name : {"b.mp3", "A.mp3", "_x.mp3", "c.WMA", "a.wma", "Z.mp3", "\xE9.mp3"}) {
    test::WriteFile(dir / name, "");
  }
  SetPatterns({"*.mp3", "*.wma"});
  Search(dir.Path());
  std::vector<std::string> expected;
  for (const char* pattern : {"*.mp3", "*.wma"}) {
    WIN32_FIND_DATAA data;
    const HANDLE find = ::FindFirstFileA((dir / pattern).c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do expected.push_back(dir / data.cFileName);
    while (::FindNextFileA(find, &data));
    ::FindClose(find);
  }
  EXPECT_EQ(Listed(), expected);
  EXPECT_EQ(Found().size(), 7u);
}

// Deeper than the ANSI path functions reach: the walk ends where listing fails.
TEST_F(FolderScanWin32, AVeryDeepChainEndsWithoutFault) {
  std::wstring path = L"\\\\?\\";
  for (const char c : dir.Path()) path += static_cast<wchar_t>(static_cast<unsigned char>(c));
  for (int depth = 0; depth < 300; ++depth) {
    path += L"\\d";
    ASSERT_TRUE(::CreateDirectoryW(path.c_str(), nullptr)) << depth;
    if (depth == 5) {
      const HANDLE file = ::CreateFileW((path + L"\\x.mp3").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      ::CloseHandle(file);
    }
  }
  Search(dir.Path());
  EXPECT_EQ(Found().size(), 1u);
  EXPECT_FALSE(search.Active());
}

}  // namespace
}  // namespace ondrill
