/*
 * Checks the reader against tag files kept in the test data directory, each written by a different
 * tagging tool or by hand, across versions 2.2, 2.3 and 2.4. Each case activates a fresh reader by
 * file name and compares five text values, then a separate test checks one picture frame byte for
 * byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tags/id3_other_frames.h"
#include "tags/id3v2.h"

namespace ondrill {
namespace {

// Tags written by the id3v2 tool, by eyeD3 and by hand (the values as mutagen reads them).
TEST(ID3v2RealFiles, FiveValuesMatchWhatTheToolsWrote) {
  // The expected values for one file: version, album, title, the track text as stored, the year,
  // and the lead artist list split on '/'.
  struct Case {
    const char* file;
    TOdID3Version version;
    std::string album, title, track;
    uint32_t year;
    std::vector<std::string> leadArtist;
  };
  // The two 2.4 files expect year 0, since a 2.4 tag that carries only a recording time has no
  // year.
  const Case cases[] = {
      {"v23_id3v2.mp3",
       ive2_3,
       "The Album",
       "Song Title",
       "3/12",
       2003,
       {"Artist One", "Artist Two"}},
      {"v24_utf8_eyed3.mp3",
       ive2_4,
       "\xC3\x85lbum \xC3\xBCnicode \xE2\x9C\x93",
       "T\xC3\xAFtle \xE6\x97\xA5\xE6\x9C\xAC",
       "05/09",
       0,
       {"Bj\xC3\xB6rk", "\xC3\x89milie"}},
      {"v24_utf16_eyed3.mp3",
       ive2_4,
       "\xC3\x85lbum \xC3\xBCnicode \xE2\x9C\x93",
       "T\xC3\xAFtle \xE6\x97\xA5\xE6\x9C\xAC",
       "05/09",
       0,
       {"Bj\xC3\xB6rk", "\xC3\x89milie"}},
      {"v22_handmade.mp3", ive2_2, "Old Album", "Old Song", "7", 1987, {"Old", "Band"}},
      {"v23_apic_eyed3.mp3", ive2_3, "Pic Album", "Pic Title", "02", 2011, {"Pic Artist"}},
  };
  for (const Case& c : cases) {
    TOdID3v2 reader;
    // The directory comes from the ONDRILL_TEST_DATA macro set at build time.
    reader.SetFileName(std::string(ONDRILL_TEST_DATA "/tags/") + c.file);
    reader.SetActive(true);
    EXPECT_EQ(reader.Version(), c.version) << c.file;
    EXPECT_EQ(reader.Texts().Album(), c.album) << c.file;
    EXPECT_EQ(reader.Texts().Title(), c.title) << c.file;
    EXPECT_EQ(reader.Texts().TrackNum(), c.track) << c.file;
    EXPECT_EQ(reader.Texts().Year(), c.year) << c.file;
    EXPECT_EQ(reader.Texts().LeadArtist(), c.leadArtist) << c.file;
  }
}

TEST(ID3v2RealFiles, PictureFrameOfEyeD3) {
  TOdID3v2 reader;
  reader.SetFileName(ONDRILL_TEST_DATA "/tags/v23_apic_eyed3.mp3");
  reader.SetActive(true);
  // Find returns the first frame with the given identifier, or null if there is none.
  const TOdID3Frame* frame = reader.Frames().Find(fiPicture);
  ASSERT_NE(frame, nullptr);
  const auto& picture = dynamic_cast<const TOdID3PictureFrame&>(*frame);
  EXPECT_EQ(picture.MIMEType, "image/png");
  EXPECT_EQ(picture.PictureType, 3);
  EXPECT_EQ(picture.Description, "cover");
  // The whole image must be kept, and its first four bytes must be the PNG signature.
  ASSERT_EQ(picture.Data.size(), 69u);
  EXPECT_EQ(std::string(picture.Data.begin(), picture.Data.begin() + 4), "\x89PNG");
}

}  // namespace
}  // namespace ondrill
