#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>

#include "platform/error.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(WriteLinesToFile, EveryLineEndsWithCrLfAndOldContentGoes) {
  test::TempDir dir;
  const std::string path = dir / "list.m3u";
  test::WriteFile(path, "an older and much longer content");
  WriteLinesToFile(path, {"a.mp3", "", "b \xE9.mp3"});
  EXPECT_EQ(test::ReadFile(path), "a.mp3\r\n\r\nb \xE9.mp3\r\n");
  WriteLinesToFile(path, {});
  EXPECT_EQ(test::ReadFile(path), "");
}

TEST(WriteLinesToFile, UnwritableNamesRaiseCannotCreateFile) {
  test::TempDir dir;
  for (const std::string& path : {dir / "missing/list.m3u", dir.Path()}) {
    try {
      WriteLinesToFile(path, {"x"});
      FAIL() << "no error for " << path;
    } catch (const OndrillError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + path + "\". ", 0), 0u)
          << e.what();
    }
  }
}

TEST(WriteLinesToFile, AFullDiskLeavesTheOldPlaylistAsItWas) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a small memory file system";
#else
  test::TempDir dir;
  const std::string disk = dir / "disk";
  test::MakeDirs(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here (needs root)";
  }
  const std::string path = disk + "/A.m3u";
  test::WriteFile(path, "good\r\n");
  ::chmod(path.c_str(), 0640);
  test::WriteFile(disk + "/filler", std::string(8 * 1024, 'x'));
  try {
    WriteLinesToFile(path, std::vector<std::string>(1000, std::string(60, 'a')));
    ADD_FAILURE() << "a full disk went unnoticed";
  } catch (const OndrillError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + path + "\". No space left on device");
  }
  EXPECT_EQ(test::ReadFile(path), "good\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(disk)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.m3u", "filler"}));

  // With room again the playlist is replaced whole and keeps its permissions.
  std::filesystem::remove(disk + "/filler");
  WriteLinesToFile(path, {"new"});
  EXPECT_EQ(test::ReadFile(path), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ::umount2(disk.c_str(), MNT_DETACH);
#endif
}

TEST(WriteLinesToFile, ALinkKeepsPointingAtTheRewrittenFile) {
#ifdef _WIN32
  GTEST_SKIP() << "links are a POSIX matter here";
#else
  test::TempDir dir;
  test::WriteFile(dir / "real/list.m3u", "old\r\n");
  std::filesystem::create_symlink(dir / "real/list.m3u", dir / "link.m3u");
  WriteLinesToFile(dir / "link.m3u", {"new"});
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.m3u"));
  EXPECT_EQ(test::ReadFile(dir / "real/list.m3u"), "new\r\n");
#endif
}

}  // namespace
}  // namespace ondrill
