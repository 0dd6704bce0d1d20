// The TagLib reader on small FLAC files built in code and on files it cannot
// read; files of real encoders are checked in tests/audio/real_formats_test.cpp.
#include "tags/taglib_tags.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>

#include "support/temp_dir.h"
#include "tags/flac_file.h"

namespace ondrill {
namespace {

class TagLibTagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTagLib()) GTEST_SKIP() << "built without TagLib";
  }
  std::optional<TTagLibValues> Read(const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    test::WriteFile(path, bytes);
    return ReadTagLibTags(path);
  }
  test::TempDir dir;
};

TEST_F(TagLibTagsTest, FlacCommentsAndStreamLength) {
  const auto values =
      Read("a.flac",
           test::FlacFile(441000 + 22050, {"ARTIST=Band", "ALBUM=Disc", "TITLE=Caf\xC3\xA9",
                                           "DATE=2003", "TRACKNUMBER=7/12", "DISCNUMBER=2/3"}));
  ASSERT_TRUE(values);
  EXPECT_EQ(values->Artist, "Band");
  EXPECT_EQ(values->Album, "Disc");
#ifdef _WIN32
  EXPECT_EQ(values->Title, "Caf\xE9");  // the Western code page of the Windows build
#else
  EXPECT_EQ(values->Title, "Caf\xC3\xA9");
#endif
  EXPECT_EQ(values->Year, 2003u);
  EXPECT_EQ(values->Track, 7u);
  EXPECT_EQ(values->Disc, "2/3");
  EXPECT_DOUBLE_EQ(values->Duration, 10.5);

  const auto bare = Read("b.flac", test::FlacFile(44100, {}));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->Artist, "");
  EXPECT_EQ(bare->Title, "");
  EXPECT_EQ(bare->Year, 0u);
  EXPECT_EQ(bare->Track, 0u);
  EXPECT_EQ(bare->Disc, "");
  EXPECT_DOUBLE_EQ(bare->Duration, 1.0);
}

// The rule of the Ogg reader: a track or a year is a number above 0, else no value.
TEST_F(TagLibTagsTest, OnlyNumbersAbove0AreTracksAndYears) {
  const struct {
    const char* track;
    const char* date;
    unsigned expectedTrack, expectedYear;
  } cases[] = {
      {"-3", "-5", 0, 0},
      {"-3/12", "2003", 0, 2003},
      {"0", "0", 0, 0},
      {"4", "-2003", 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.track) + " " + c.date);
    const auto values = Read("n.flac", test::FlacFile(44100, {std::string("TRACKNUMBER=") + c.track,
                                                              std::string("DATE=") + c.date}));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->Track, c.expectedTrack);
    EXPECT_EQ(values->Year, c.expectedYear);
  }
}

// TagLib takes some damaged files as valid ones without tags or length.
bool GivesNothing(const std::optional<TTagLibValues>& values) {
  return !values || (values->Artist.empty() && values->Album.empty() && values->Title.empty() &&
                     values->Year == 0 && values->Track == 0 && values->Duration == 0);
}

TEST_F(TagLibTagsTest, FilesItCannotReadGiveNothing) {
  const std::string flac = test::FlacFile(441000, {"ARTIST=Band"});
  EXPECT_FALSE(ReadTagLibTags(dir / "missing.flac"));
  for (const char* extension : {".flac", ".ape", ".wma", ".m4a", ".aac"}) {
    SCOPED_TRACE(extension);
    EXPECT_TRUE(GivesNothing(Read(std::string("empty") + extension, "")));
    EXPECT_TRUE(GivesNothing(Read(std::string("text") + extension, "just some text, no audio\n")));
  }
  EXPECT_TRUE(GivesNothing(Read("cut.flac", flac.substr(0, 30))));
}

#ifndef _WIN32
// How much a call raises the peak memory of a process, in KiB: measured in a
// child process, whose peak starts at what it holds.
long PeakGrowthKib(const std::function<void()>& call) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    call();
    ::getrusage(RUSAGE_SELF, &after);
    const long grown = after.ru_maxrss - before.ru_maxrss;
    const bool sent = ::write(pipe[1], &grown, sizeof grown) == sizeof grown;
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipe[1]);
  long grown = -1;
  if (child < 0 || ::read(pipe[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(pipe[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return grown;
}

// Found by fuzzing: a header object that claims to run far past the end of a
// 766-byte file held TagLib for 0.4 s and 55 MB. The file gives nothing either
// way; reading it stays as small as the file.
TEST_F(TagLibTagsTest, ADamagedWmaHeaderCostsLittle) {
  const std::string path = std::string(ONDRILL_TEST_DATA) + "/tags/slow_asf_object_past_end.wma";
  // Measured first: memory freed by a read in this process would serve the next.
  const long grown = PeakGrowthKib([&] { ReadTagLibTags(path); });
  ASSERT_GE(grown, 0);
  EXPECT_LT(grown, 8 * 1024);
  EXPECT_TRUE(GivesNothing(ReadTagLibTags(path)));
}
#endif

}  // namespace
}  // namespace ondrill
