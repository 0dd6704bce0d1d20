/*
 * Tests how the ID3v2 reader turns raw file bytes into a frame list, a header and text values for
 * tag versions 2.2 to 2.4. Each test builds a tag in memory with the test builder helpers and
 * activates the fixture's single reader on it. Each read first deactivates the reader, so frames
 * from an earlier read never carry over. The tests cover unreadable tags, extended headers,
 * whole-tag and per-frame unsynchronisation, frame header additions, oversize frames, the frame
 * limit, error messages, the active and file-name state changes, and the rules for adding frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "support/temp_dir.h"
#include "tags/id3_error.h"
#include "tags/id3_stream.h"
#include "tags/id3_tag_builder.h"
#include "tags/id3_text_frames.h"
#include "tags/id3v2.h"

namespace ondrill {
namespace {

using namespace std::string_literals;

using test::Bytes;
using test::Frame22;
using test::Frame23;
using test::Frame24;
using test::Latin1;
using test::SyncSafe;
using test::Tag;

// Converts the way the reader converts a frame declared as ISO-8859-1, so expected titles match on
// any system code page.
std::string DeclaredLatin1(std::string_view text) {
  return TagTextToSystem(text, TagText::kDeclaredLatin1);
}

// Holds one reader that every test reuses, plus a temporary directory for files written to or
// looked up on disk.
class ID3v2Reader : public ::testing::Test {
 protected:
  // Activates the reader on the bytes of a file.
  TOdID3v2& Read(const std::string& bytes) {
    // The bytes are served from memory, so nothing touches the disk for these reads.
    FileBytes file = FileBytes::FromMemory(bytes);
    // Closes any earlier read first, so activation always starts from an inactive reader and the
    // next activation re-reads.
    reader_.SetActive(false);
    reader_.ActivateFrom(file);
    return reader_;
  }

  // The message of the error that activating on the bytes raises.
  template <typename Error>
  std::string ErrorOf(const std::string& bytes) {
    // A failed activation must leave the reader inactive; that is checked before the message is
    // handed back.
    try {
      Read(bytes);
    } catch (const Error& error) {
      EXPECT_FALSE(reader_.Active());
      return error.what();
    }
    // A readable sentinel, so a test that expected an error fails with a clear mismatch rather
    // than silently passing.
    return "no error";
  }

  // Gives tests a place for files that exist or are deliberately missing.
  test::TempDir dir_;
  TOdID3v2 reader_;
};

// A file that is not a usable tag still activates, but it yields no frames and no title; the case
// fields record whether a header was recognised and which version it reported.
TEST_F(ID3v2Reader, FilesWithoutAReadableTagActivateWithNoFrames) {
  struct Case {
    const char* name;
    std::string bytes;
    bool hasTag;
    TOdID3Version version;
  };
  // One valid 2.3 title frame; each case breaks the tag around it in a different way.
  const std::string frame = Frame23("TIT2", Latin1("x"));
  // The cases are a file shorter than the 10-byte header, a wrong magic, unsupported major
  // versions 5 and 1, a zero first identifier byte, a lower-case identifier, and a body too short
  // for a frame header. Only the first two cases have no header at all.
  const Case cases[] = {
      {"9 bytes", "ID3\3\0\0\0\0\0"s, false, iveLowerThan2_2},
      {"no ID3", "ID4" + Tag(3, 0, frame).substr(3), false, iveLowerThan2_2},
      {"version 5", Tag(5, 0, frame), true, iveHigherThan2_4},
      {"version 1", Tag(1, 0, frame), true, iveLowerThan2_2},
      {"first identifier zero", Tag(3, 0, std::string(20, '\0')), true, ive2_3},
      {"lower-case identifier", Tag(3, 0, Frame23("tit2", Latin1("x"))), true, ive2_3},
      {"less than a frame header", Tag(3, 0, "TIT2\0\0\0\1\0"s), true, ive2_3},
  };
  for (const Case& c : cases) {
    TOdID3v2& reader = Read(c.bytes);
    EXPECT_TRUE(reader.Active()) << c.name;
    EXPECT_EQ(reader.Frames().Count(), 0u) << c.name;
    EXPECT_EQ(reader.Header().HasTag, c.hasTag) << c.name;
    EXPECT_EQ(reader.Version(), c.version) << c.name;
    EXPECT_EQ(reader.Texts().Title(), "") << c.name;
  }
  // Even for an unsupported version the header is parsed, so the declared tag size equals the body
  // that was built.
  EXPECT_EQ(Read(Tag(5, 0, frame)).Header().Size(), frame.size());
}

// Each version's frame header layout must yield the same title and album, with the frame count as
// the check that nothing was skipped or merged.
TEST_F(ID3v2Reader, ReadsTheFramesOfEachVersion) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t frames;
  };
  // Shared by the two 2.4 cases, so the only difference between them is the leading long frame.
  const std::string songAndAlbum =
      Frame24("TIT2", Latin1("Song")) + Frame24("TALB", Latin1("Album"));
  // From 128 bytes on a synchsafe size and a plain 32-bit one differ.
  const std::string longFrame = Frame24("TXXX", Latin1("note") + '\0' + std::string(250, 'n'));
  const Case cases[] = {
      {"2.2", Tag(2, 0, Frame22("TT2", Latin1("Song")) + Frame22("TAL", Latin1("Album"))), 2},
      {"2.2 with bit 6",
       Tag(2, 0x40, Frame22("TT2", Latin1("Song")) + Frame22("TAL", Latin1("Album"))), 2},
      {"2.3", Tag(3, 0, Frame23("TIT2", Latin1("Song")) + Frame23("TALB", Latin1("Album"))), 2},
      {"2.4", Tag(4, 0, songAndAlbum), 2},
      {"2.4 after a frame of 256 bytes", Tag(4, 0, longFrame + songAndAlbum), 3},
  };
  for (const Case& c : cases) {
    // Ten zero bytes and audio follow the declared tag size; they lie outside the tag, so they
    // must not show up as frames.
    TOdID3v2& reader = Read(c.bytes + std::string(10, '\0') + "audio");
    EXPECT_EQ(reader.Texts().Title(), "Song") << c.name;
    EXPECT_EQ(reader.Texts().Album(), "Album") << c.name;
    EXPECT_EQ(reader.Frames().Count(), c.frames) << c.name;
    // None of the cases sets an extended header in a version that has one, so the flag must stay
    // clear.
    EXPECT_FALSE(reader.Header().HasExtendedHeader()) << c.name;
  }
}

// For 2.3 the extended header is a 4-byte size, 2 flag bytes and a 4-byte padding size, and a set
// CRC flag adds 4 more bytes. For 2.4 the size is synchsafe. In every case the title frame after
// it must still be found.
TEST_F(ID3v2Reader, ExtendedHeaders) {
  const std::string frame3 = Frame23("TIT2", Latin1("Song"));
  const std::string frame4 = Frame24("TIT2", Latin1("Song"));
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t padding, crc;
    uint8_t tagSizeRestriction, imageSizeRestriction;
  };
  // "2.3 larger than its fields" declares 9 bytes, where its fields take 6; the reader must skip
  // the three extra bytes "xyz" to land on the frame. "2.4 size below 6" leaves every field at
  // zero.
  const Case cases[] = {
      {"2.3 without CRC",
       Tag(3, 0x40, test::BigEndian(6, 4) + "\0\0"s + test::BigEndian(77, 4) + frame3), 77, 0, 0,
       0},
      {"2.3 with CRC",
       Tag(3, 0x40,
           test::BigEndian(10, 4) + "\x80\0"s + test::BigEndian(5, 4) +
               test::BigEndian(0x12345678, 4) + frame3),
       5, 0x12345678, 0, 0},
      {"2.3 larger than its fields",
       Tag(3, 0x40, test::BigEndian(9, 4) + "\0\0"s + test::BigEndian(1, 4) + "xyz" + frame3), 1, 0,
       0, 0},
      {"2.4 size below 6", Tag(4, 0x40, SyncSafe(3) + frame4), 0, 0, 0, 0},
      {"2.4 with all flags",
       Tag(4, 0x40,
           SyncSafe(15) + "\x01\x70"s + "\0"s + "\x05"s + Bytes({0x0F, 0x7F, 0x7F, 0x7F, 0x7F}) +
               "\x01"s + "\xC3"s + frame4),
       0, 0xFFFFFFFF, 3, 3},
  };
  for (const Case& c : cases) {
    TOdID3v2& reader = Read(c.bytes);
    EXPECT_EQ(reader.Texts().Title(), "Song") << c.name;
    EXPECT_EQ(reader.ExtendedHeader().SizeOfPadding, c.padding) << c.name;
    EXPECT_EQ(reader.ExtendedHeader().TotalFrameCRC, c.crc) << c.name;
    EXPECT_EQ(reader.ExtendedHeader().TagSizeRestriction, c.tagSizeRestriction) << c.name;
    EXPECT_EQ(reader.ExtendedHeader().ImageSizeRestriction, c.imageSizeRestriction) << c.name;
  }
  // An extended header that claims more than the tag holds leaves no frame to read.
  TOdID3v2& reader = Read(Tag(3, 0x40, test::BigEndian(1000, 4) + "\0\0"s + frame3));
  // The reader still activates; only the frame list is empty.
  EXPECT_TRUE(reader.Active());
  EXPECT_EQ(reader.Frames().Count(), 0u);
}

TEST_F(ID3v2Reader, WholeTagUnsynchronisationOfVersions22And23) {
  // "a" FF 00 "b" in the file is "a" FF "b" in the frame.
  const std::string stored = Bytes({0, 'a', 0xFF, 0x00, 'b'});
  // The declared frame size is 4, the length after the 00 is removed, not the 5 stored bytes.
  const std::string v23 = "TIT2"s + test::BigEndian(4, 4) + "\0\0"s + stored;
  // Latin-1 texts reach the program in the system code page.
  EXPECT_EQ(Read(Tag(3, 0x80, v23)).Texts().Title(), DeclaredLatin1("a\xFF"
                                                                    "b"));
  // Version 2.2 uses a 3-letter identifier and a 3-byte size, with no flag bytes.
  const std::string v22 = "TT2"s + test::BigEndian(4, 3) + stored;
  EXPECT_EQ(Read(Tag(2, 0x80, v22)).Texts().Title(), DeclaredLatin1("a\xFF"
                                                                    "b"));
  // Without the flag the bytes stay as they are.
  const std::string plain = "TIT2"s + test::BigEndian(5, 4) + "\0\0"s + stored;
  // Read as-is, the 00 after FF ends the ISO-8859-1 text, so the title stops at "a\xFF".
  EXPECT_EQ(Read(Tag(3, 0, plain)).Texts().Title(), DeclaredLatin1("a\xFF"));
}

TEST_F(ID3v2Reader, WholeTagUnsynchronisationCarriesAcrossTheChunkBoundary) {
  // The frame's data starts at offset 10 of the tag data: the FF is the last byte of
  // the first 61440-byte chunk and the 00 the first byte of the next.
  const size_t textBefore = kUnsyncChunkSize - 10 - 1 - 1;
  // With textBefore = 61440 - 12 = 61428, the encoding byte sits at data offset 10 and the letters
  // at 11 to 61438. That puts FF at offset 61439, the last byte of the first chunk, and 00 at
  // 61440.
  std::string text(textBefore, 'a');
  text += "\xFF"s + "\0"s + "bc";
  // The frame holds an encoding byte and the text, minus the one 00 that unsynchronisation
  // removes; here that is 61432 bytes.
  const size_t frameSize = 1 + text.size() - 1;  // after the removal
  const std::string data =
      "TIT2"s + test::BigEndian(static_cast<uint32_t>(frameSize), 4) + "\0\0"s + "\0"s + text;
  // Guards the layout: if the offsets drift, the test no longer spans the boundary it is meant to
  // check.
  ASSERT_EQ(data[kUnsyncChunkSize - 1], '\xFF');
  const std::string title = Read(Tag(3, 0x80, data)).Texts().Title();
  EXPECT_EQ(title.substr(textBefore), DeclaredLatin1("\xFF"
                                                     "bc"));
  EXPECT_EQ(title.size(), textBefore + DeclaredLatin1("\xFF"
                                                      "bc")
                                           .size());
}

TEST_F(ID3v2Reader, Version24UnsynchronisesFrameByFrame) {
  const std::string stored = Bytes({0, 'a', 0xFF, 0x00, 'b'});
  // The header flag alone changes nothing in 2.4.
  EXPECT_EQ(Read(Tag(4, 0x80, Frame24("TIT2", stored))).Texts().Title(), DeclaredLatin1("a\xFF"));
  // The frame flag removes it inside the frame; the next frame follows the stored bytes.
  TOdID3v2& reader =
      Read(Tag(4, 0x80, Frame24("TIT2", stored, 0, 0x02) + Frame24("TALB", Latin1("Next"))));
  // With the frame flag set, the 00 after FF is dropped, so "b" survives instead of ending the
  // text.
  EXPECT_EQ(reader.Texts().Title(), DeclaredLatin1("a\xFF"
                                                   "b"));
  EXPECT_EQ(reader.Texts().Album(), "Next");
  EXPECT_TRUE(reader.Frames()[0].Flags().Has(fhfUnsynchronisationApplied));
  // The temporary stream of one frame never shows through in the next.
  TOdID3v2& second = Read(Tag(
      4, 0, Frame24("TIT2", Latin1("long title text"), 0, 0x02) + Frame24("TALB", "", 0, 0x02)));
  // The first frame holds no FF 00 pair, so its text is read unchanged despite the flag.
  EXPECT_EQ(second.Texts().Title(), "long title text");
  EXPECT_EQ(second.Texts().Album(), "");
}

TEST_F(ID3v2Reader, FrameHeaderAdditionsAndGroupBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    uint8_t groupID, encryptionID;
    uint32_t decompressedSize, dataLength;
  };
  // The data shows the order of the additions: for 2.3 the decompressed size, then the encryption
  // byte, then the group byte; for 2.4 the group byte, the encryption byte, then a synchsafe data
  // length.
  const Case cases[] = {
      {"2.3 group", Tag(3, 0, Frame23("TIT2", "\x21"s + Latin1("Song"), 0, 0x20)), 0x21, 0, 0, 0},
      {"2.3 encrypted", Tag(3, 0, Frame23("TIT2", "\x05"s + Latin1("Song"), 0, 0x40)), 0, 5, 0, 0},
      {"2.3 all three",
       Tag(3, 0, Frame23("TIT2", test::BigEndian(99, 4) + "\x05\x21"s + Latin1("Song"), 0, 0xE0)),
       0x21, 5, 99, 0},
      {"2.4 group", Tag(4, 0, Frame24("TIT2", "\x21"s + Latin1("Song"), 0, 0x40)), 0x21, 0, 0, 0},
      {"2.4 all three",
       Tag(4, 0, Frame24("TIT2", "\x21\x05"s + SyncSafe(300) + Latin1("Song"), 0, 0x45)), 0x21, 5,
       0, 300},
  };
  for (const Case& c : cases) {
    // Byte 3 of a built tag is its major version, which picks the matching frame header layout for
    // the follow-up frame.
    const std::string next =
        c.bytes[3] == 3 ? Frame23("TALB", Latin1("Next")) : Frame24("TALB", Latin1("Next"));
    std::string bytes = c.bytes + next;
    // Fix the declared size for the frame appended after the tag was built.
    bytes = Tag(c.bytes[3], 0, bytes.substr(10));
    // The second frame checks that the additions were consumed exactly; a misread would shift the
    // album frame out of place.
    TOdID3v2& reader = Read(bytes);
    ASSERT_EQ(reader.Frames().Count(), 2u) << c.name;
    const TOdID3Frame& frame = reader.Frames()[0];
    EXPECT_EQ(reader.Texts().Title(), "Song") << c.name;
    EXPECT_EQ(reader.Texts().Album(), "Next") << c.name;
    EXPECT_EQ(frame.GroupID(), c.groupID) << c.name;
    EXPECT_EQ(frame.EncryptionID(), c.encryptionID) << c.name;
    EXPECT_EQ(frame.DecompressedSize(), c.decompressedSize) << c.name;
    EXPECT_EQ(frame.DataLength(), c.dataLength) << c.name;
  }
}

TEST_F(ID3v2Reader, OversizeFramesKeepEmptyContentAndEndTheFrameLoop) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string after = Frame23("TIT2", Latin1("After"));
  // The first three cases declare sizes far past the tag's end. The last case declares 3 bytes but
  // sets flags 0xE0, whose additions in the 2.3 layout above take 6 bytes.
  const Case cases[] = {
      {"size past the tag",
       Tag(3, 0, "TALB"s + test::BigEndian(100, 4) + "\0\0"s + Latin1("Abc") + after)},
      {"size past the tag, 2.2",
       Tag(2, 0,
           "TAL"s + test::BigEndian(100, 3) + Latin1("Abc") + Frame22("TT2", Latin1("After")))},
      {"largest size",
       Tag(3, 0, "TALB"s + test::BigEndian(0xFFFFFFFF, 4) + "\0\0"s + Latin1("Abc") + after)},
      {"size below its additions", Tag(3, 0, "TALB"s + test::BigEndian(3, 4) + "\0\xE0"s + after)},
  };
  for (const Case& c : cases) {
    TOdID3v2& reader = Read(c.bytes);
    // The oversize album frame is kept, but the loop stops there, so the title frame after it is
    // never read.
    ASSERT_EQ(reader.Frames().Count(), 1u) << c.name;
    EXPECT_EQ(reader.Frames()[0].FrameID(), fiAlbum) << c.name;
    EXPECT_EQ(reader.Texts().Album(), "") << c.name;
    EXPECT_EQ(reader.Texts().Title(), "") << c.name;
  }
}

TEST_F(ID3v2Reader, KeepsRepeatedAndUnknownFramesInFileOrder) {
  // The repeated title, the unknown identifier and the private frame must all be kept in the order
  // they appear in the file.
  TOdID3v2& reader = Read(Tag(3, 0,
                              Frame23("TIT2", Latin1("First")) + Frame23("XYZ1", "raw") +
                                  Frame23("TIT2", Latin1("Second")) + Frame23("PRIV", "p")));
  ASSERT_EQ(reader.Frames().Count(), 4u);
  EXPECT_EQ(reader.Texts().Title(), "First");
  const TOdID3Frame& unknown = reader.Frames()[1];
  EXPECT_EQ(unknown.FrameID(), fiUnknownFrame);
  EXPECT_EQ(unknown.FrameName(), "XYZ1");
  EXPECT_EQ(unknown.Class(), TOdID3FrameClass::SkipFrame);
  const auto& data = static_cast<const TOdID3SkipFrame&>(unknown).Data();
  EXPECT_EQ(std::string(data.begin(), data.end()), "raw");
  EXPECT_EQ(reader.Frames()[3].FrameName(), "PRIV");
  // FindNext returns the next frame with the same identifier as the one given, here the second
  // title.
  const TOdID3Frame* second = reader.Frames().FindNext(reader.Frames()[0]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(static_cast<const TOdID3TextFrame*>(second)->Text, "Second");
  // Index counts positions in the whole frame list, unknown frames included.
  EXPECT_EQ(second->Index(), 2);
}

TEST_F(ID3v2Reader, AFloodOfEmptyFramesStopsAtTheFrameLimit) {
  std::string frames;
  // Each empty 2.2 frame takes 6 header bytes, so 100001 of them fit in the tag without any
  // padding.
  for (int i = 0; i < 100001; ++i) frames += Frame22("XYZ", "");
  TOdID3v2& reader = Read(Tag(2, 0, frames));
  EXPECT_TRUE(reader.Active());
  // The frame past the limit is dropped without failing the activation.
  EXPECT_EQ(reader.Frames().Count(), 100000u);
}

TEST_F(ID3v2Reader, ErrorsAndTheirMessages) {
  // The file is never created, so any open of it must fail.
  const std::string missing = dir_ / "missing.mp3";
  reader_.SetFileName(missing);
  try {
    reader_.SetActive(true);
    FAIL();
  } catch (const EOdFileOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + missing);
  }
  EXPECT_FALSE(reader_.Active());
  // The same when the file was opened once for every reader of the entry.
  FileBytes unopened(missing);
  // A FileBytes built from a path opens the file lazily, so the open failure surfaces on
  // activation with the same message.
  try {
    reader_.ActivateFrom(unopened);
    FAIL();
  } catch (const EOdFileOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + missing);
  }
  EXPECT_FALSE(reader_.Active());

  const std::string frame = Frame23("TIT2", Latin1("Song"));
  // The header declares one byte more than the file holds, so reading the tag body fails.
  EXPECT_EQ(ErrorOf<EOdStreamReadError>(Tag(3, 0, frame, frame.size() + 1)), "Stream read error");
  // The largest declared size on a tiny file: refused before any allocation.
  EXPECT_EQ(ErrorOf<EOdStreamReadError>(Tag(4, 0, frame, 0x0FFFFFFF)), "Stream read error");
  // The same declared size with the unsynchronisation flag set takes a different read path and
  // reports a different message.
  EXPECT_EQ(ErrorOf<EOdID3Error>(Tag(3, 0x80, frame, 0x0FFFFFFF)),
            "Could not read data from stream");
  // Encoding byte 4 lies outside the four known encodings and aborts the whole activation.
  EXPECT_EQ(ErrorOf<EOdID3Error>(Tag(3, 0, Frame23("TIT2", "\x04Song"))), "Unknown encoding");
  // A text frame of size 0 takes the next byte as its encoding byte.
  EXPECT_EQ(ErrorOf<EOdID3Error>(Tag(3, 0, Frame23("TIT2", "") + frame)), "Unknown encoding");
  // Here the byte after the empty frame is a zero padding byte, which reads as ISO-8859-1, so the
  // activation succeeds.
  TOdID3v2& reader = Read(Tag(3, 0, Frame23("TIT2", "") + std::string(10, '\0')));
  EXPECT_EQ(reader.Frames().Count(), 1u);
  EXPECT_EQ(reader.Texts().Title(), "");
  // A tag that ends right after a text frame's header reads as ISO-8859-1 and empty.
  EXPECT_EQ(Read(Tag(3, 0, Frame23("TIT2", ""))).Texts().Title(), "");
}

TEST_F(ID3v2Reader, AnEncodingByteAbove3EndsTheTagInEveryKindThatHasOne) {
  // Every frame kind whose layout starts with an encoding byte rejects byte 5 in the same way,
  // text and list kinds included.
  const char* ids[] = {"COMM", "USLT", "TXXX", "WXXX", "IPLS", "TIPL", "TMCL", "APIC",
                       "GEOB", "USER", "OWNE", "TPE1", "TCON", "TYER", "TDRC", "TALB"};
  for (const char* id : ids) {
    EXPECT_EQ(ErrorOf<EOdID3Error>(Tag(4, 0, Frame24(id, "\x05payload"s))), "Unknown encoding")
        << id;
  }
  // Kinds without an encoding byte take the same bytes as content.
  for (const char* id : {"WCOM", "POPM", "PCNT", "AENC", "PRIV", "MCDI"}) {
    // These layouts have no encoding byte, so 5 is plain data and the activation succeeds.
    EXPECT_TRUE(Read(Tag(4, 0, Frame24(id, "\x05payload"s))).Active()) << id;
  }
}

TEST_F(ID3v2Reader, ActiveAndFileNameTransitions) {
  // Records each active state passed to the client, in order, to check exactly when state changes
  // are announced.
  std::vector<bool> calls;
  // The client is called with the new state on every real activation or deactivation.
  reader_.AddClient([&calls](TOdID3Controller&, bool active) { calls.push_back(active); });
  // The reader is already inactive, so deactivating it again announces nothing.
  reader_.SetActive(false);
  EXPECT_TRUE(calls.empty());

  // Two distinct files are needed so a name change while active can be told apart from a re-read.
  const std::string first = dir_ / "first.mp3";
  const std::string second = dir_ / "second.mp3";
  test::WriteFile(first, Tag(3, 0, Frame23("TIT2", Latin1("One"))));
  test::WriteFile(second, Tag(3, 0, Frame23("TIT2", Latin1("Two"))));
  // Setting a name while inactive stores it without reading.
  reader_.SetFileName(first);
  EXPECT_FALSE(reader_.Active());
  EXPECT_EQ(reader_.Texts().Title(), "");
  reader_.SetActive(true);
  EXPECT_EQ(reader_.Texts().Title(), "One");

  // Neither a second activation nor the same name reads the changed file again.
  test::WriteFile(first, Tag(3, 0, Frame23("TIT2", Latin1("Changed"))));
  // Activating an active reader is a no-op, and setting the same name does not re-read, so the old
  // title stays.
  reader_.SetActive(true);
  reader_.SetFileName(first);
  EXPECT_EQ(reader_.Texts().Title(), "One");

  // A different name while active closes the first file and reads the new one, which shows in the
  // calls as false then true.
  reader_.SetFileName(second);
  EXPECT_TRUE(reader_.Active());
  EXPECT_EQ(reader_.Texts().Title(), "Two");
  EXPECT_EQ(reader_.FileName(), second);

  // Deactivating clears the frames and texts.
  reader_.SetActive(false);
  EXPECT_EQ(reader_.Texts().Title(), "");
  EXPECT_EQ(reader_.Frames().Count(), 0u);
  // The version reported by the header is kept after closing.
  EXPECT_EQ(reader_.Version(), ive2_3);  // the header outlives Close

  // A failed activation calls no client.
  reader_.SetFileName(dir_ / "missing.mp3");
  // The open failure adds nothing to the calls, so they end after the four real changes.
  EXPECT_THROW(reader_.SetActive(true), EOdFileOpenError);
  // The first true is the activation on the first file, the false and true pair is the switch to
  // the second file, and the last false is the deactivation.
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ID3v2Reader, AddFrameRules) {
  try {
    // Frames can only be added while active, and the error names the controller.
    reader_.AddFrame(fiTitle);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "OdID3v21: Controller is not active");
  }
  // Activating with a title frame already present sets up the duplicate check.
  Read(Tag(3, 0, Frame23("TIT2", Latin1("Song"))));
  try {
    reader_.AddFrame(fiTitle);
    FAIL();
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Tag already contains a 'TIT2' frame");
  }
  // Padding is not a frame that can be added.
  EXPECT_THROW(reader_.AddFrame(fiPaddingFrame), EOdID3Error);
  EXPECT_FALSE(reader_.Modified());
  // Comments may repeat, so both additions succeed; only successful additions mark the reader
  // modified.
  reader_.AddFrame(fiComment);
  reader_.AddFrame(fiComment);
  EXPECT_EQ(reader_.Frames().Count(), 3u);
  EXPECT_TRUE(reader_.Modified());
}

}  // namespace
}  // namespace ondrill
