#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "tags/id3_other_frames.h"
#include "tags/id3v2.h"

namespace ondrill {
namespace {

// Text given as UTF-8, as the reader hands it over: in the system code page.
std::string InSystemCodePage(const std::string& utf8) {
  return Utf16ToSystem(Utf8ToUtf16(utf8));
}

// Tags written by real tools on 288 bytes of lame-encoded silence; the expected values are
// what mutagen reads back from the same files.
//   v23_id3v2.mp3:       id3v2 -a "Artist One/Artist Two" -A "The Album" -t "Song Title"
//                        -T 3/12 -y 2003
//   v24_utf8_eyed3.mp3:  eyeD3 --to-v2.4 --encoding utf8 -a ... -n 5 -N 9 -Y 1999 (TDRL, no TYER)
//   v24_utf16_eyed3.mp3: the same with --encoding utf16
//   v23_apic_eyed3.mp3:  eyeD3 --to-v2.3 ... --recording-date 2011 --add-image cover.png
//   v22_handmade.mp3:    a version 2.2 tag built byte by byte (no tool writes 2.2)
TEST(ID3v2RealFiles, FiveValuesMatchWhatTheToolsWrote) {
  struct Case {
    const char* file;
    TOdID3Version version;
    std::string album, title, track;
    uint32_t year;
    std::vector<std::string> leadArtist;
  };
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
    reader.SetFileName(std::string(ONDRILL_TEST_DATA "/tags/") + c.file);
    reader.SetActive(true);
    EXPECT_EQ(reader.Version(), c.version) << c.file;
    EXPECT_EQ(reader.Texts().Album(), InSystemCodePage(c.album)) << c.file;
    EXPECT_EQ(reader.Texts().Title(), InSystemCodePage(c.title)) << c.file;
    EXPECT_EQ(reader.Texts().TrackNum(), c.track) << c.file;
    EXPECT_EQ(reader.Texts().Year(), c.year) << c.file;
    std::vector<std::string> leadArtist;
    for (const auto& name : c.leadArtist) leadArtist.push_back(InSystemCodePage(name));
    EXPECT_EQ(reader.Texts().LeadArtist(), leadArtist) << c.file;
  }
}

TEST(ID3v2RealFiles, PictureFrameOfEyeD3) {
  TOdID3v2 reader;
  reader.SetFileName(ONDRILL_TEST_DATA "/tags/v23_apic_eyed3.mp3");
  reader.SetActive(true);
  const TOdID3Frame* frame = reader.Frames().Find(fiPicture);
  ASSERT_NE(frame, nullptr);
  const auto& picture = dynamic_cast<const TOdID3PictureFrame&>(*frame);
  EXPECT_EQ(picture.MIMEType, "image/png");
  EXPECT_EQ(picture.PictureType, 3);
  EXPECT_EQ(picture.Description, "cover");
  ASSERT_EQ(picture.Data.size(), 69u);
  EXPECT_EQ(std::string(picture.Data.begin(), picture.Data.begin() + 4), "\x89PNG");
}

}  // namespace
}  // namespace ondrill
