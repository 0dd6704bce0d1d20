/*
 * Checks TOggVorbis, which reads an Ogg Vorbis file's identification and comment headers and the
 * granule of a page near the end. ReadFrom and ReadFromFile fill Valid, the audio fields, the
 * comment fields and Samples. Duration() divides Samples by SampleRate, or, when no last page was
 * found, estimates from file size, nominal bit rate and channel count. Inputs come from OggFile
 * built from an OggSpec, edited in place to plant pages, counts and broken text, and a reused
 * object forgets the previous file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/ogg_vorbis.h"
#include "audio_files.h"
#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using test::Bytes;
using test::OggFile;
using test::OggSpec;

struct Reading {
  bool result = false;
  TOggVorbis ogg;
};

Reading Read(const std::string& bytes) {
  FileBytes file = FileBytes::FromMemory(bytes);
  Reading out;
  out.result = out.ogg.ReadFrom(file);
  return out;
}

// 441000 is the last page's granule, 10 s at 44100 Hz.
OggSpec WithComments(std::vector<std::string> comments) {
  OggSpec layout;
  layout.Comments = std::move(comments);
  layout.Granule = 441000;
  return layout;
}

// Values out of range are stored as 0 and the file stays valid: SampleRate outside 8000 to 48000,
// Channels other than 1 or 2, and a nominal bit rate outside 16000 to 350999. The bit rate is kept
// in kbit/s, truncated, so 350999 gives 350. A zero rate gives duration 0, while bad channel or
// bit-rate values leave the sample-based duration alone.
TEST(TOggVorbis, IdentificationFieldsAndSampleCountDuration) {
  struct Case {
    const char* name;
    uint8_t channels;
    uint32_t rate, nominal;
    uint8_t wantChannels;
    uint16_t wantRate, wantKbps;
    double duration;
  } cases[] = {
      {"44100 Hz stereo", 2, 44100, 128000, 2, 44100, 128, 10},
      {"mono, lowest limits", 1, 8000, 16000, 1, 8000, 16, 441000 / 8000.0},
      {"highest limits", 2, 48000, 350999, 2, 48000, 350, 441000 / 48000.0},
      {"96 kHz", 2, 96000, 128000, 2, 0, 128, 0},
      {"below 8000 Hz", 2, 7999, 128000, 2, 0, 128, 0},
      {"six channels", 6, 44100, 128000, 0, 44100, 128, 10},
      {"no channels", 0, 44100, 128000, 0, 44100, 128, 10},
      {"bit rate too high", 2, 44100, 351000, 2, 44100, 0, 10},
      {"bit rate too low", 2, 44100, 15999, 2, 44100, 0, 10},
      {"bit rate all ones", 2, 44100, 0xFFFFFFFF, 2, 44100, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OggSpec layout;
    layout.Channels = c.channels;
    layout.SampleRate = c.rate;
    layout.NominalBitRate = c.nominal;
    layout.Granule = 441000;
    const std::string bytes = OggFile(layout);
    const Reading r = Read(bytes);
    EXPECT_TRUE(r.result);
    EXPECT_TRUE(r.ogg.Valid);
    EXPECT_EQ(r.ogg.FileSize, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(r.ogg.Channels, c.wantChannels);
    EXPECT_EQ(r.ogg.SampleRate, c.wantRate);
    EXPECT_EQ(r.ogg.NominalBitRate, c.wantKbps);
    EXPECT_EQ(r.ogg.Samples, 441000u);
    EXPECT_DOUBLE_EQ(r.ogg.Duration(), c.duration);
  }
}

// Without a last page the estimate is size × 2 / (kbit/s × channels × 125): 1,000,000 × 2 / (128 ×
// 2 × 125) = 62.5 s, and mono doubles it to 125. Six channels or 400 kbit/s are stored as 0 and
// give 0.
TEST(TOggVorbis, BitRateEstimateWithoutALastPage) {
  struct Case {
    uint8_t channels;
    uint32_t nominal;
    double duration;
  } cases[] = {{2, 128000, 62.5}, {1, 128000, 125}, {6, 128000, 0}, {2, 400000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.channels} << " channels, " << c.nominal);
    OggSpec layout;
    layout.Channels = c.channels;
    layout.NominalBitRate = c.nominal;
    layout.Size = 1'000'000;
    layout.LastPage = false;
    const Reading r = Read(OggFile(layout));
    EXPECT_EQ(r.ogg.Samples, 0u);
    EXPECT_DOUBLE_EQ(r.ogg.Duration(), c.duration);
  }
}

TEST(TOggVorbis, LastPageSearchOver50WindowsFromTheEnd) {
  OggSpec layout;
  layout.Size = 100'000;
  layout.LastPage = false;
  const std::string base = OggFile(layout);
  const auto page = [](uint64_t granule) { return test::OggPageHeader(granule, 1); };
  // Overwrites 27 bytes at the given distance from the end with a page header carrying the
  // granule, keeping the file size.
  const auto at = [&](std::string bytes, size_t fromEnd, uint64_t granule) {
    bytes.replace(bytes.size() - fromEnd, 27, page(granule));
    return bytes;
  };
  // The search reaches 12010 bytes back: a page there is found, one at 12011 is not. Within one
  // window the page earlier in the file wins (240 over 100 from the end), but a nearer window wins
  // over a farther one (245 over 600). Only the low 32 bits of the granule are kept, so
  // 0x1'0000'0005 gives 5.
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t samples;
  } cases[] = {
      {"earliest in the nearest window", at(at(base, 240, 1000), 100, 2000), 1000},
      {"nearest window first", at(at(base, 245, 1000), 600, 2000), 1000},
      {"deepest place searched", at(base, 12010, 3000), 3000},
      {"one byte too deep", at(base, 12011, 3000), 0},
      // Only the low 32 bits of the granule position count.
      {"64-bit granule", at(base, 100, 0x1'0000'0005ull), 5},
      // Straddles the start of the nearest window; the next one sees it whole.
      {"window overlap", at(base, 252, 7000), 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes).ogg.Samples, c.samples);
  }
}

TEST(TOggVorbis, ShortEmptyAndForeignFiles) {
  OggSpec layout;
  layout.Size = 0;
  layout.LastPage = false;
  const std::string vorbis = OggFile(layout);

  // 57 bytes are one short of the identification packet, so the read fails and nothing is valid.
  Reading r = Read(vorbis.substr(0, 57));
  EXPECT_FALSE(r.result);
  EXPECT_FALSE(r.ogg.Valid);
  EXPECT_EQ(r.ogg.Duration(), 0);

  // 58 bytes hold the packet but no comments and no last page.
  r = Read(vorbis.substr(0, 58));
  EXPECT_TRUE(r.result);
  EXPECT_TRUE(r.ogg.Valid);
  EXPECT_EQ(r.ogg.Vendor, "");
  EXPECT_EQ(r.ogg.Samples, 0u);
  // The 58 bytes are timed by the size estimate: 58 × 2 / (128 × 2 × 125).
  EXPECT_DOUBLE_EQ(r.ogg.Duration(), 58.0 / 128 / 2 / 125 * 2);

  // A Theora head, an Ogg file behind an ID3v2 tag, and plain zeros all read without error but
  // leave Valid false and every field empty.
  const std::string foreign[] = {
      "OggS" + std::string(24, '\0') + "\x80theora" + std::string(500, 'x'),
      test::Id3v2Tag(1024) + OggFile(WithComments({"TITLE=Song"})),  // nothing is skipped
      std::string(4000, '\0'),
  };
  for (const std::string& bytes : foreign) {
    r = Read(bytes);
    EXPECT_TRUE(r.result);
    EXPECT_FALSE(r.ogg.Valid);
    EXPECT_EQ(r.ogg.FileSize, 0);
    EXPECT_EQ(r.ogg.Title, "");
    EXPECT_EQ(r.ogg.Vendor, "");
    EXPECT_EQ(r.ogg.Duration(), 0);
  }

  test::TempDir dir;
  TOggVorbis ogg;
  test::WriteFile(dir / "a.ogg", OggFile(WithComments({"TITLE=Song"})));
  ASSERT_TRUE(ogg.ReadFromFile(dir / "a.ogg"));
  ASSERT_EQ(ogg.Title, "Song");
  // A missing path and a directory both fail, and each clears the title the first read set.
  for (const std::string& path : {dir / "missing.ogg", dir.Path()}) {
    EXPECT_FALSE(ogg.ReadFromFile(path));
    EXPECT_FALSE(ogg.Valid);
    EXPECT_EQ(ogg.Title, "");
    EXPECT_EQ(ogg.Duration(), 0);
  }
}

// Names are upper-cased before matching but keep their spaces, so "Title " matches nothing, and
// non-ASCII letters also prevent a match. A later item of the same name replaces an earlier one.
// The value is everything after the first '=', so the genre keeps "Rock=Pop".
TEST(TOggVorbis, CommentNamesMatchUpperCasedAndUntrimmed) {
  const Reading r = Read(OggFile(WithComments({
      "title=Song",
      "Title =Ignored",  // the name keeps its space
      "ARTIST= Spaced ",
      "album=First",
      "ALBUM=Second",  // later duplicates win
      "DATE=1999",
      "GeNrE=Rock=Pop",
      "COMMENT=",
      "UNKNOWN=x",
      "=nameless",
      "tItLe\xC3\xA9=x",
  })));
  EXPECT_TRUE(r.ogg.Valid);
  EXPECT_EQ(r.ogg.Title, "Song");
  EXPECT_EQ(r.ogg.Artist, " Spaced");  // only the item's ends are trimmed
  EXPECT_EQ(r.ogg.Album, "Second");
  EXPECT_EQ(r.ogg.Date, "1999");
  EXPECT_EQ(r.ogg.Genre, "Rock=Pop");
  EXPECT_EQ(r.ogg.Comment, "");
  EXPECT_EQ(r.ogg.Vendor, "Xiph.Org libVorbis I 20200704 (Reducing Environment)");
}

// Items are cut to 250 bytes before the name is split off, so "TITLE=" plus 300 letters keeps 250
// − 6 = 244. Tab, space, CR, LF and NUL at an item's ends are trimmed, and items after a long one
// are still read.
TEST(TOggVorbis, ItemsAreTrimmedAndCutAt250Bytes) {
  const std::string longTitle = "TITLE=" + std::string(300, 'a');
  const Reading r = Read(OggFile(WithComments({
      longTitle,
      std::string("\t ARTIST=Band\r\n\0", 16),
      "ALBUM=After",
  })));
  EXPECT_EQ(r.ogg.Title, std::string(244, 'a'));
  EXPECT_EQ(r.ogg.Artist, "Band");
  EXPECT_EQ(r.ogg.Album, "After");
}

// A vendor string holding '=' is read as a comment. The first item without '=' then becomes the
// vendor and later ones are dropped; with no such item Vendor stays empty.
TEST(TOggVorbis, VendorHoldingEqualsSignIsAComment) {
  OggSpec layout = WithComments({"ARTIST=A", "plain text", "later plain"});
  layout.Vendor = "TITLE=From vendor";
  Reading r = Read(OggFile(layout));
  EXPECT_EQ(r.ogg.Title, "From vendor");
  EXPECT_EQ(r.ogg.Artist, "A");
  EXPECT_EQ(r.ogg.Vendor, "plain text");

  layout = WithComments({"ARTIST=A"});
  layout.Vendor = "encoder=1";
  r = Read(OggFile(layout));
  EXPECT_EQ(r.ogg.Vendor, "");
}

// A count of 0 or below reads only the vendor. A count past the real items still keeps the title
// and reads the zeros behind it as empty items, even at 0x7FFFFFFF.
TEST(TOggVorbis, CommentCountsThatDoNotMatchTheItems) {
  struct Case {
    const char* name;
    int64_t count;
    std::string title;
  } cases[] = {
      {"count 0 reads the vendor only", 0, ""},
      {"negative count", -5, ""},
      {"count larger than the items", 1000, "Song"},
      {"largest count", 0x7FFFFFFF, "Song"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OggSpec layout = WithComments({"TITLE=Song"});
    layout.CommentCount = c.count;
    layout.Size = 1'000'000;  // zeros after the headers read as empty items
    const Reading r = Read(OggFile(layout));
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.ogg.Title, c.title);
    EXPECT_FALSE(r.ogg.Vendor.empty());
  }
}

TEST(TOggVorbis, ItemLengthPastTheEndKeepsWhatWasStored) {
  // A long vendor string keeps the whole file past the 250 bytes it needs.
  OggSpec layout = WithComments({"TITLE=Song", "ARTIST=Band"});
  layout.Vendor = std::string(200, 'v');
  std::string bytes = OggFile(layout);
  // The four bytes before "ARTIST=" are that item's length field.
  const size_t artist = bytes.find("ARTIST=") - 4;
  // A length near 4 GiB, with the file cut 20 bytes into the item, runs far past the end. The
  // title read before it is kept and the artist is left empty.
  bytes.replace(artist, 4, test::Le32(0xFFFFFFF0));
  bytes.resize(bytes.find("ARTIST=") + 20);
  const Reading r = Read(bytes);
  EXPECT_EQ(r.ogg.Title, "Song");
  EXPECT_EQ(r.ogg.Artist, "");
}

TEST(TOggVorbis, CommentMarkerBeyondTheFirst250BytesIsNotFound) {
  std::string bytes = OggFile(WithComments({"TITLE=Song"}));
  // 200 zeros at byte 58, just past the identification packet, push the comment header beyond the
  // first 250 bytes. It is not found, but the file stays Valid.
  bytes.insert(58, std::string(200, '\0'));
  const Reading r = Read(bytes);
  EXPECT_TRUE(r.ogg.Valid);
  EXPECT_EQ(r.ogg.Title, "");
}

// Results are kept to eight bits, so 300 gives 300 − 256 = 44 and −1 gives 255. The part before
// '/' is converted, with '$' or 0x marking hex. Surrounding spaces are trimmed (" 5 " gives 5),
// but a space before '/' (as in "4 /5"), other non-digits, or an overflow give 0.
TEST(TOggVorbis, TrackNumbers) {
  struct Case {
    const char* text;
    uint8_t track;
  } cases[] = {
      {"3/12", 3},  {"07", 7},   {"A1", 0},          {"300", 44},
      {"", 0},      {" 5 ", 5},  {"/12", 0},         {"$10", 16},
      {"0x1F", 31}, {"-1", 255}, {"99999999999", 0}, {"4 /5", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ogg::TrackNumber(c.text), c.track) << c.text;
  }
  // The first four cases are also read through a TRACKNUMBER comment, so the file path is held to
  // the same conversion.
  for (const Case& c : {cases[0], cases[1], cases[2], cases[3]}) {
    const Reading r = Read(OggFile(WithComments({std::string("TRACKNUMBER=") + c.text})));
    EXPECT_EQ(r.ogg.Track, c.track) << c.text;
  }
}

// Comment bytes are decoded as UTF-8 into UTF-16, then converted to the system code page. The text
// ends at the first broken or cut sequence, keeping what came before, and a lone surrogate becomes
// '?'. A 0xF0 lead is read as a three-byte lead: F0 9F 98 gives (0x1F << 6) | 0x18 = 0x7D8, and
// the final 0x80 then starts a sequence that is cut short.
TEST(TOggVorbis, CommentTextConversionStopsAtABrokenSequence) {
  const auto system = [](std::u16string_view text) { return Utf16ToSystem(text); };
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"Caf\xC3\xA9", "Caf" + system(u"\u00E9")},
      {"\xE2\x82\xAC 5", system(u"\u20AC") + " 5"},
      {"Caf\xC3"
       "A",
       "Caf"},                                // second byte is no continuation
      {"Caf\xC3", "Caf"},                     // cut short
      {"a\xE2\x82", "a"},                     // cut short after two of three
      {"a\xE2(\xAC", "a"},                    // broken second byte
      {"a\xE2\x82(", "a"},                    // broken third byte
      {"\xED\xA0\x80x", system(u"?") + "x"},  // a lone surrogate unit
      // Four-byte sequences are read as a three-byte one and a new lead.
      {"\xF0\x9F\x98\x80", system(u"\u07D8")},
      {"\x80\x80z", system(std::u16string_view(u"\0", 1)) + "z"},  // any byte from 0x80 leads
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ogg::CommentTextToSystem(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
  const Reading r =
      Read(OggFile(WithComments({"TITLE=Caf\xC3"
                                 "A",
                                 "ARTIST=Caf\xC3\xA9"})));
  // The broken title keeps only "Caf", while the next item is still read in full.
  EXPECT_EQ(r.ogg.Title, "Caf");
  EXPECT_EQ(r.ogg.Artist, "Caf" + system(u"\u00E9"));
}

// With no last page the 3 GiB file is timed by the size estimate, size × 2 / (128 × 2 × 125), so
// FileSize must hold the full 64-bit size.
TEST(TOggVorbis, MeasuresFilesOf2GiBAndMore) {
  test::TempDir dir;
  const std::string path = dir / "big.ogg";
  OggSpec layout;
  layout.LastPage = false;
  test::WriteFile(path, OggFile(layout));
  const int64_t size = int64_t{3} << 30;
  std::error_code error;
  std::filesystem::resize_file(path, static_cast<uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no sparse 3 GiB file here: " << error.message();
  TOggVorbis ogg;
  EXPECT_TRUE(ogg.ReadFromFile(path));
  EXPECT_EQ(ogg.FileSize, size);
  EXPECT_DOUBLE_EQ(ogg.Duration(), double(size) / 128 / 2 / 125 * 2);
}

}  // namespace
}  // namespace ondrill
