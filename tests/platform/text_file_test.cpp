/*
 * Tests for WriteLinesToFile and WriteLinesUnlessNameRefused, which write each given line ending
 * in CR LF and report a failure as an OndrillError beginning "Cannot create file" and the quoted
 * path. On POSIX builds the tests also check how a replace behaves: a failed write leaves the old
 * playlist and no other file in its folder, a replaced file keeps its permission bits, a new one
 * gets the bits a creation under the umask gives, and a link still points at its target.
 * test::ReplaceFileCalls puts RefuseFchmod or RefuseRename in place of the replace's own calls for
 * as long as it lives, and its null member leaves that call as it is.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/error.h"
#include "platform/replace_file.h"
#include "platform/text_file.h"
#include "support/replace_file_calls.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(WriteLinesToFile, EveryLineEndsWithCrLfAndOldContentGoes) {
  test::TempDir dir;
  const std::string path = dir / "list.m3u";
  test::WriteFile(path, "an older and much longer content");
  // The empty string becomes a line of its own, and byte 0xE9 is written unchanged.
  WriteLinesToFile(path, {"a.mp3", "", "b \xE9.mp3"});
  EXPECT_EQ(test::ReadFile(path), "a.mp3\r\n\r\nb \xE9.mp3\r\n");
  // An empty list leaves an empty file, not the older content.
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
      // Only the prefix is checked, since the reason after ". " is the system's text; rfind at 0
      // tests that the message starts with it.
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
  // 16 KiB in all with 8 KiB of filler, too little for 1000 lines of 62 bytes each (60 plus CR
  // LF), 62000 bytes.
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
  // Only the old playlist and the filler remain: whatever the failed write created is gone.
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
  // Writing through the link rewrites its target and leaves the link a link.
  WriteLinesToFile(dir / "link.m3u", {"new"});
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.m3u"));
  EXPECT_EQ(test::ReadFile(dir / "real/list.m3u"), "new\r\n");
#endif
}

#ifndef _WIN32
// The errno the refusing functions set; a global because they are plain function pointers and can
// capture nothing.
int gRefusal = 0;
int RefuseFchmod(int, mode_t) {
  errno = gRefusal;
  return -1;
}
int RefuseRename(const char*, const char*) {
  errno = gRefusal;
  return -1;
}

// The permission bits with setuid, setgid and sticky; a failed stat is a test failure and gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteLinesToFile, AMediumThatRefusesPermissionBitsStillGetsThePlaylist) {
  // These four errors count as a medium that cannot keep permission bits, so the write must still
  // succeed for a new and a replaced file and leave no other file behind.
  for (const int refusal : {EPERM, ENOSYS, EOPNOTSUPP, ENOTSUP}) {
    SCOPED_TRACE(refusal);
    test::TempDir dir;
    gRefusal = refusal;
    test::ReplaceFileCalls calls({RefuseFchmod, nullptr});
    // A new file, and one replaced whose bits (0640) differ from the temporary file's.
    WriteLinesToFile(dir / "new.m3u", {"a.mp3"});
    EXPECT_EQ(test::ReadFile(dir / "new.m3u"), "a.mp3\r\n");
    test::WriteFile(dir / "old.m3u", "old\r\n");
    ::chmod((dir / "old.m3u").c_str(), 0640);
    WriteLinesToFile(dir / "old.m3u", {"b.mp3", "c.mp3"});
    EXPECT_EQ(test::ReadFile(dir / "old.m3u"), "b.mp3\r\nc.mp3\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"new.m3u", "old.m3u"}));
  }
}

// Any other error from setting the bits, here EIO, aborts the replace: the message ends in
// strerror(EIO), and the old content and name alone remain.
TEST(WriteLinesToFile, AnyOtherFailureToSetTheBitsKeepsTheOldPlaylist) {
  test::TempDir dir;
  test::WriteFile(dir / "old.m3u", "old\r\n");
  ::chmod((dir / "old.m3u").c_str(), 0640);
  gRefusal = EIO;
  test::ReplaceFileCalls calls({RefuseFchmod, nullptr});
  try {
    WriteLinesToFile(dir / "old.m3u", {"new"});
    ADD_FAILURE() << "the failure went unnoticed";
  } catch (const OndrillError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + (dir / "old.m3u") + "\". " + std::strerror(EIO));
  }
  EXPECT_EQ(test::ReadFile(dir / "old.m3u"), "old\r\n");
  EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"old.m3u"}));
}

TEST(WriteLinesToFile, ANewFileGetsTheBitsOfACreationUnderTheUmask) {
  test::TempDir dir;
  const int fd = ::open((dir / "made").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(fd, 0);
  ::close(fd);
  WriteLinesToFile(dir / "list.m3u", {"a"});
  EXPECT_EQ(ModeOf(dir / "list.m3u"), ModeOf(dir / "made"));
  // For example, a umask of 022 gives 0644 for both files.
  EXPECT_EQ(ModeOf(dir / "made"), 0666 & ~ProcessUmask());
  // A replaced file keeps its own bits.
  ::chmod((dir / "list.m3u").c_str(), 0604);
  WriteLinesToFile(dir / "list.m3u", {"b"});
  EXPECT_EQ(ModeOf(dir / "list.m3u"), 0604u);
}

// A rename refused with EINVAL is returned as the code, leaving the old file; without the refusal
// it returns 0 and writes; other failures such as a missing folder still raise.
TEST(WriteLinesUnlessNameRefused, ARefusedNameIsTheCallersAndAnythingElseRaises) {
  test::TempDir dir;
  test::WriteFile(dir / "AC:DC.m3u", "old\r\n");
  {
    gRefusal = EINVAL;
    test::ReplaceFileCalls calls({nullptr, RefuseRename});
    EXPECT_EQ(WriteLinesUnlessNameRefused(dir / "AC:DC.m3u", {"new"}), uint32_t{EINVAL});
    EXPECT_EQ(test::ReadFile(dir / "AC:DC.m3u"), "old\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"AC:DC.m3u"}));
  }
  EXPECT_EQ(WriteLinesUnlessNameRefused(dir / "AC:DC.m3u", {"new"}), 0u);
  EXPECT_EQ(test::ReadFile(dir / "AC:DC.m3u"), "new\r\n");
  EXPECT_THROW(WriteLinesUnlessNameRefused(dir / "missing/x.m3u", {"x"}), OndrillError);
}
#endif

}  // namespace
}  // namespace ondrill
