/*
 * Tests how frame bodies decode into values: the four text encodings, numbers, list splitting,
 * timestamps and the layouts of the other frame kinds. The fixture wraps frames in a tag of a
 * given version, followed by a few audio bytes, and reads it from memory. Only then unwraps a tag
 * expected to hold one frame into its concrete frame class. Expected strings are given in UTF-8
 * and converted to the system code page, which is the form the reader hands out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "tags/id3_error.h"
#include "tags/id3_other_frames.h"
#include "tags/id3_tag_builder.h"
#include "tags/id3_text_frames.h"
#include "tags/id3v2.h"

namespace ondrill {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::Frame23;
using test::Frame24;
using test::Latin1;
using test::Tag;

// Text given as UTF-8, as the reader hands it over: in the system code page.
std::string InSystemCodePage(const std::string& utf8) {
  // Goes through UTF-16 so the expected text takes the same conversion the reader applies to wide
  // text.
  return Utf16ToSystem(Utf8ToUtf16(utf8));
}

// One reader serves each test; each read deactivates it first, so frames never carry over.
class ID3v2Text : public ::testing::Test {
 protected:
  TOdID3v2& Read(int version, const std::string& frames) {
    // The trailing audio bytes lie outside the declared tag size.
    FileBytes bytes = FileBytes::FromMemory(Tag(version, 0, frames) + "audio");
    reader_.SetActive(false);
    reader_.ActivateFrom(bytes);
    return reader_;
  }

  // Wraps the frame in a tag and unwraps the single frame read from it.
  template <typename FrameClass>
  const FrameClass& Only(int version, const std::string& frame) {
    TOdID3v2& reader = Read(version, frame);
    EXPECT_EQ(reader.Frames().Count(), 1u);
    // A reference dynamic_cast throws std::bad_cast if the frame was read into another class,
    // which fails the test.
    return dynamic_cast<const FrameClass&>(reader.Frames()[0]);
  }

  TOdID3v2 reader_;
};

TEST_F(ID3v2Text, TheFourEncodingsWithAndWithoutByteOrderMarks) {
  struct Case {
    const char* name;
    std::string body;
    std::string title;
  };
  // A 00 ends ISO-8859-1 text, while the frame end also ends it. UTF-16 without a byte order mark
  // yields empty, and an odd trailing byte is dropped. A lone surrogate becomes "?". UTF-16BE
  // stops at a 00 00 pair.
  const Case cases[] = {
      {"ISO-8859-1 terminated", Bytes({0, 'A', 'b', 'c', 0, 'x'}), "Abc"},
      {"ISO-8859-1 to the frame end", Bytes({0, 'A', 'b', 'c'}), "Abc"},
#ifdef _WIN32
      {"ISO-8859-1 bytes as they are", Bytes({0, 0xE9}), "\xE9"},
#else
      {"ISO-8859-1 in the system code page", Bytes({0, 0xE9, 0x80}), "\xC3\xA9\xE2\x82\xAC"},
      {"ISO-8859-1 holding UTF-8 stays", Bytes({0, 'C', 0xC3, 0xA9}), "C\xC3\xA9"},
#endif
      {"UTF-16 little-endian", Bytes({1, 0xFF, 0xFE, 'H', 0, 'i', 0, 0, 0}), "Hi"},
      {"UTF-16 big-endian", Bytes({1, 0xFE, 0xFF, 0, 'H', 0, 'i'}), "Hi"},
      {"UTF-16 without mark", Bytes({1, 'H', 0, 'i', 0}), ""},
      {"UTF-16 single byte", Bytes({1, 'H'}), ""},
      {"UTF-16 odd byte at the end", Bytes({1, 0xFF, 0xFE, 'H', 0, 'i'}), "H"},
      {"UTF-16 outside the BMP", Bytes({1, 0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}),
       InSystemCodePage("\xF0\x9F\x98\x80")},
      {"UTF-16 lone surrogate", Bytes({1, 0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}), "?a"},
      {"UTF-16BE", Bytes({2, 0, 'H', 0, 'i'}), "Hi"},
      {"UTF-16BE terminated", Bytes({2, 0, 'H', 0, 0, 0, 'x'}), "H"},
      {"UTF-8", Bytes({3, 0xC3, 0xA9}), InSystemCodePage("\xC3\xA9")},
      {"UTF-8 CJK", Bytes({3, 0xE6, 0x97, 0xA5, 0}), InSystemCodePage("\xE6\x97\xA5")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(4, Frame24("TIT2", c.body)).Texts().Title(), c.title) << c.name;
  }
}

TEST_F(ID3v2Text, WithoutAForcedEncodingTheWideFormIsKept) {
  // With forced read encoding 0, UTF-8 text is kept only in the wide field, while ISO-8859-1 text
  // still fills the narrow one.
  reader_.SetForcedReadEncoding(0);
  const auto& frame = Only<TOdID3TextFrame>(4, Frame24("TIT2", Bytes({3, 0xC3, 0xA9})));
  EXPECT_EQ(frame.Encoding(), ienUTF_8);
  EXPECT_EQ(frame.TextW, u"\u00E9");
  EXPECT_EQ(frame.Text, "");
  const auto& latin = Only<TOdID3TextFrame>(3, Frame23("TIT2", Latin1("Hi")));
  EXPECT_EQ(latin.Encoding(), ienISO_8859_1);
  EXPECT_EQ(latin.Text, "Hi");
}

TEST_F(ID3v2Text, TrackNumberIsNotSplit) {
  // The track number is handed out as stored, not split on '/'.
  EXPECT_EQ(Read(3, Frame23("TRCK", Latin1("3/12"))).Texts().TrackNum(), "3/12");
}

TEST_F(ID3v2Text, NumberFrames) {
  struct Case {
    std::string text;
    uint32_t value;
  };
  // The cases show the parsing rules. Trailing characters or any non-digit give 0, while leading
  // spaces are skipped. "-1" wraps to the largest 32-bit value, "$" and "0x" prefixes read
  // hexadecimal, and a value past 32 bits gives 0.
  const Case cases[] = {
      {"2003", 2003}, {"2003 ", 0}, {"", 0},     {"  12", 12},       {"-1", 4294967295u},
      {"$10", 16},    {"0x1F", 31}, {"20O3", 0}, {"99999999999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(3, Frame23("TYER", Latin1(c.text))).Texts().Year(), c.value) << c.text;
  }
  // Number frames decode their encoding like text frames, here UTF-16 little-endian "19".
  EXPECT_EQ(Read(3, Frame23("TYER", Bytes({1, 0xFF, 0xFE, '1', 0, '9', 0}))).Texts().Year(), 19u);
  EXPECT_EQ(Read(3, Frame23("TBPM", Latin1("120"))).Texts().BPM(), 120u);
  // A 2.4 tag that carries only a recording time has no year.
  TOdID3v2& reader = Read(4, Frame24("TDRC", Latin1("2004")));
  EXPECT_EQ(reader.Texts().Year(), 0u);
  EXPECT_NE(reader.Texts().RecordingTime(), 0);
}

TEST_F(ID3v2Text, ListSplitting) {
  struct Case {
    const char* id;
    std::string body;
    std::vector<std::string> items;
  };
  // '/' splits the artist and composer lists, and empty items between, before or after separators
  // are kept. A 00 ends the text. TLAN takes 3-letter codes and drops a shorter remainder. TCON
  // splits only on 00 and stops once two bytes or fewer are left.
  const Case cases[] = {
      {"TPE1", Latin1("AC/DC"), {"AC", "DC"}},
      {"TPE1", Latin1("A\0B"s), {"A"}},
      {"TPE1", Latin1("A//B"), {"A", "", "B"}},
      {"TPE1", Latin1("/A"), {"", "A"}},
      {"TPE1", Latin1("A/"), {"A", ""}},
      {"TPE1", Latin1(""), {}},
      {"TPE1", Bytes({1, 0xFF, 0xFE, 'A', 0, '/', 0, 'B', 0}), {"A", "B"}},
      {"TCOM", Latin1("X/Y"), {"X", "Y"}},
      {"TLAN", Latin1("engfre"), {"eng", "fre"}},
      {"TLAN", Latin1("engfr"), {"eng"}},
      {"TCON", Latin1("Rock\0Pop\0(17)\0"s), {"Rock", "Pop", "(17)"}},
      {"TCON", Latin1("Rock/Pop"), {"Rock/Pop"}},
      {"TCON", Latin1("AB"), {}},  // two bytes left: nothing more is read
  };
  for (const Case& c : cases) {
    TOdID3v2& reader = Read(3, Frame23(c.id, c.body));
    // Every identifier in the cases is read into the simple list frame class.
    const auto& frame = dynamic_cast<const TOdID3SimpleListFrame&>(reader.Frames()[0]);
    EXPECT_EQ(frame.List, c.items) << c.id << " " << c.body;
  }
  EXPECT_EQ(Read(3, Frame23("TPE1", Latin1("AC/DC"))).Texts().LeadArtist(),
            (std::vector<std::string>{"AC", "DC"}));
}

// Reading the lead artist list on an active reader without an artist frame adds an empty one and
// marks the reader modified.
TEST_F(ID3v2Text, LeadArtistFrameIsCreatedOnRead) {
  EXPECT_TRUE(reader_.Texts().LeadArtist().empty());  // inactive: nothing created
  EXPECT_EQ(reader_.Frames().Count(), 0u);

  // The tag holds only a title, so no artist frame exists yet.
  TOdID3v2& reader = Read(3, Frame23("TIT2", Latin1("Song")));
  EXPECT_FALSE(reader.Modified());
  EXPECT_TRUE(reader.Texts().LeadArtist().empty());
  ASSERT_EQ(reader.Frames().Count(), 2u);
  EXPECT_EQ(reader.Frames()[1].FrameID(), fiLeadArtist);
  // Only the list getter marks the reader modified.
  EXPECT_TRUE(reader.Modified());
  EXPECT_TRUE(reader.Texts().LeadArtist().empty());
  EXPECT_EQ(reader.Frames().Count(), 2u);  // the second read finds the new frame
  // Text and number properties never create frames.
  EXPECT_EQ(reader.Texts().Album(), "");
  EXPECT_EQ(reader.Texts().Year(), 0u);
  EXPECT_EQ(reader.Frames().Count(), 2u);

  try {
    // Asking for a list of a frame that is not a list kind throws, and the message names the class
    // and the identifier.
    reader.Texts().ListOf(fiAlbum);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(),
                 "OdID3v21: Frame class 'TOdID3SimpleListFrame' cannot be used to represent frame "
                 "ID 'TALB'");
  }

  // Deactivating drops the added frame and clears the modified mark.
  reader.SetActive(false);
  EXPECT_EQ(reader.Frames().Count(), 0u);
  EXPECT_FALSE(reader.Modified());
}

// Timestamps are day counts from 1899-12-30 with the time of day as a fraction; a missing month or
// day defaults to the first.
TEST_F(ID3v2Text, Timestamps) {
  double may6 = 0;
  ASSERT_TRUE(EncodeDate(2004, 5, 6, may6));
  double jan1 = 0;
  ASSERT_TRUE(EncodeDate(2004, 1, 1, jan1));
  double epoch = -1;
  // EncodeDate of the epoch day must give 0, which anchors the other expected values.
  ASSERT_TRUE(EncodeDate(1899, 12, 30, epoch));
  EXPECT_EQ(epoch, 0);
  struct Case {
    std::string text;
    double value;
  };
  // Date and time separators may be '-', '/', 'T' or a space, and text after a valid time is
  // ignored. An invalid month, day or hour, an empty string or letters all give 0.
  const Case cases[] = {
      {"2004-05-06T07:08:09", may6 + (7 * 3600 + 8 * 60 + 9) / 86400.0},
      {"2004-05-06", may6},
      {"2004", jan1},
      {"2004/05/06 07", may6 + 7 / 24.0},
      {"2004-05-06T07:08:09 and more", may6 + (7 * 3600 + 8 * 60 + 9) / 86400.0},
      {"2004-13-01", 0},
      {"2003-02-29", 0},
      {"2004-05-06T24", 0},
      {"", 0},
      {"abcd", 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ParseID3Timestamp(c.text), c.value) << c.text;
  }
  EXPECT_DOUBLE_EQ(Read(4, Frame24("TDRC", Latin1("2004-05-06"))).Texts().RecordingTime(), may6);

  // Turning a value back into text gives the full form, including years before the epoch, where
  // the value is negative.
  TOdID3TimestampFrame frame(fiRecordingTime, "");
  for (const char* text : {"2004-05-06T07:08:09", "0001-01-01T00:00:00", "1899-12-29T23:59:59"}) {
    frame.Value = ParseID3Timestamp(text);
    EXPECT_EQ(frame.GetContent().Narrow, text);
  }
}

TEST_F(ID3v2Text, OtherFrameKindsReadTheirLayouts) {
  // A comment body is a 3-letter language, then a 00-ended description and the text.
  const auto& comment = Only<TOdID3ContentFrame>(3, Frame23("COMM", Latin1("engdesc\0text"s)));
  EXPECT_EQ(comment.Language, "eng");
  EXPECT_EQ(comment.Description, "desc");
  EXPECT_EQ(comment.Text, "text");
  // Two bytes are too few for a language, so it stays empty.
  EXPECT_EQ(Only<TOdID3ContentFrame>(3, Frame23("COMM", Latin1("en"))).Language, "");

  const auto& user = Only<TOdID3UserFrame>(3, Frame23("TXXX", Latin1("key\0value"s)));
  EXPECT_EQ(user.Description, "key");
  EXPECT_EQ(user.Value, "value");

  // A URL ends at its 00; the bytes after it are not part of it.
  EXPECT_EQ(Only<TOdID3URLFrame>(3, Frame23("WCOM", "http://a\0x"s)).URL, "http://a");
  const auto& userURL = Only<TOdID3URLUserFrame>(3, Frame23("WXXX", Latin1("home\0http://b"s)));
  EXPECT_EQ(userURL.Description, "home");
  EXPECT_EQ(userURL.URL, "http://b");

  // The people list reads 00-separated pairs and joins each pair as "role=name".
  const auto& people =
      Only<TOdID3DoubleListFrame>(3, Frame23("IPLS", Latin1("mix\0Ann\0bass\0Bob\0"s)));
  EXPECT_EQ(people.List, (std::vector<std::string>{"mix=Ann", "bass=Bob"}));

  // A picture body is a MIME type ended by 00, a picture-type byte, a 00-ended description and
  // then the raw data to the frame end.
  const auto& picture = Only<TOdID3PictureFrame>(3, Frame23("APIC", Latin1("image/png\0\x03"
                                                                           "cover\0PNGDATA"s)));
  EXPECT_EQ(picture.MIMEType, "image/png");
  EXPECT_EQ(picture.PictureType, 3);
  EXPECT_EQ(picture.Description, "cover");
  EXPECT_EQ(std::string(picture.Data.begin(), picture.Data.end()), "PNGDATA");
  // A MIME type of "-->" makes the rest a link: the URL is filled and the data stays empty. Type
  // byte 0x40 reads as ptOther.
  const auto& linked = Only<TOdID3PictureFrame>(3, Frame23("APIC", Latin1("-->\0\x40"
                                                                          "d\0http://c"s)));
  EXPECT_EQ(linked.PictureType, ptOther);
  EXPECT_EQ(linked.URL, "http://c");
  EXPECT_TRUE(linked.Data.empty());
  // A body that ends after the MIME type leaves the description empty.
  EXPECT_EQ(Only<TOdID3PictureFrame>(3, Frame23("APIC", Latin1("image/png"))).Description, "");

  // A general object body is MIME type, file name and description, each ended by 00, then the raw
  // data.
  const auto& object =
      Only<TOdID3GeneralObjFrame>(3, Frame23("GEOB", Latin1("a/b\0f.bin\0about\0DATA"s)));
  EXPECT_EQ(object.MIMEType, "a/b");
  EXPECT_EQ(object.FileName, "f.bin");
  EXPECT_EQ(object.ContentDescription, "about");
  EXPECT_EQ(std::string(object.Data.begin(), object.Data.end()), "DATA");

  // After the address and a rating byte, the counter reads big-endian: 00 00 01 02 gives 0x102.
  const auto& popularity =
      Only<TOdID3PopularimeterFrame>(3, Frame23("POPM", "me@x\0\xC8\0\0\1\2"s));
  EXPECT_EQ(popularity.EMailAddress, "me@x");
  EXPECT_EQ(popularity.Rating, 200);
  EXPECT_EQ(popularity.Counter, 0x102u);
  // Five counter bytes give 0 here, and again in the play counter frame below.
  EXPECT_EQ(Only<TOdID3PopularimeterFrame>(3, Frame23("POPM", "me\0\x01\0\0\0\0\1"s)).Counter, 0u);

  EXPECT_EQ(Only<TOdID3PlayCounterFrame>(3, Frame23("PCNT", "\0\0\1\0"s)).Counter, 256u);
  EXPECT_EQ(Only<TOdID3PlayCounterFrame>(3, Frame23("PCNT", "\0\0\0\0\1"s)).Counter, 0u);
  // The reader's play counter reflects the last read, whose 5-byte counter gave 0.
  EXPECT_EQ(reader_.PlayCounter(), 0u);

  // After the owner ID, the preview start and length are 2-byte big-endian values, 16 and 32, and
  // the rest is data.
  const auto& crypto =
      Only<TOdID3AudioEncryptionFrame>(3, Frame23("AENC", "owner\0\0\x10\0\x20XY"s));
  EXPECT_EQ(crypto.OwnerID, "owner");
  EXPECT_EQ(crypto.PreviewStart, 16);
  EXPECT_EQ(crypto.PreviewLength, 32);
  EXPECT_EQ(std::string(crypto.Data.begin(), crypto.Data.end()), "XY");

  // Terms of use have a 3-letter language followed directly by the text.
  const auto& terms = Only<TOdID3TermsOfUseFrame>(3, Frame23("USER", Latin1("engterms")));
  EXPECT_EQ(terms.Language, "eng");
  EXPECT_EQ(terms.Text, "terms");

  // After the price and its 00, eight characters YYYYMMDD give the purchase date and the rest is
  // the seller.
  const auto& owner = Only<TOdID3OwnershipFrame>(3, Frame23("OWNE", Latin1("USD9\0"
                                                                           "20040506Shop"s)));
  double may6 = 0;
  EncodeDate(2004, 5, 6, may6);
  EXPECT_EQ(owner.PricePayed, "USD9");
  EXPECT_EQ(owner.DateOfPurch, may6);
  EXPECT_EQ(owner.Seller, "Shop");
  // Only four characters follow, so no date is read and they stay part of the seller.
  const auto& shortDate = Only<TOdID3OwnershipFrame>(3, Frame23("OWNE", Latin1("1\0"
                                                                               "2004Shop"s)));
  EXPECT_EQ(shortDate.DateOfPurch, 0);
  EXPECT_EQ(shortDate.Seller, "2004Shop");
  // Eight characters are consumed even when they form an invalid date, which leaves the date at 0.
  const auto& badDate = Only<TOdID3OwnershipFrame>(3, Frame23("OWNE", Latin1("1\0"
                                                                             "20041399Shop"s)));
  EXPECT_EQ(badDate.DateOfPurch, 0);
  EXPECT_EQ(badDate.Seller, "Shop");

  // A body with no layout of its own is kept whole as binary data.
  const auto& cd = Only<TOdID3BinaryFrame>(3, Frame23("MCDI", "\1\2\3"s));
  EXPECT_EQ(cd.Data().size(), 3u);
}

TEST_F(ID3v2Text, WindowEdgesOfTheTextLayouts) {
  // The description ends the window: no value is read and the next frame is intact.
  TOdID3v2& reader = Read(
      3, Frame23("TXXX", Bytes({1, 0xFF, 0xFE, 'k', 0, 0, 0})) + Frame23("TIT2", Latin1("Song")));
  // The description's 00 00 is the last pair in the frame, so the value stays empty and reading
  // does not run into the title frame.
  EXPECT_EQ(dynamic_cast<const TOdID3UserFrame&>(reader.Frames()[0]).Value, "");
  EXPECT_EQ(reader.Texts().Title(), "Song");
  // Double lists stop once two bytes or fewer are left.
  const auto& people = Only<TOdID3DoubleListFrame>(3, Frame23("IPLS", Latin1("a\0b\0c"s)));
  // After the pair "a" and "b" only one byte is left, so "c" is not read.
  EXPECT_EQ(people.List, (std::vector<std::string>{"a=b"}));
}

}  // namespace
}  // namespace ondrill
