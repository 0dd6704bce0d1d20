// The TagLib reader on small FLAC files built in code and on files it cannot
// read; files of real encoders are checked in tests/audio/real_formats_test.cpp.
#include "tags/taglib_tags.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(values->Title, "Caf\xC3\xA9");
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

}  // namespace
}  // namespace ondrill
