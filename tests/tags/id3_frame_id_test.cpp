/*
 * Checks the mapping between ID3v2 frame identifier strings and TOdID3FrameID values in both
 * directions, and the class that each kind of frame falls into. The cases show that the three- and
 * four-character forms map to the same value and that empty or all-zero text is padding. Wrong
 * length, lower case, a space, a zero first byte or a non-ASCII byte each give an error frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "tags/id3_error.h"
#include "tags/id3_frame_id.h"

namespace ondrill {
namespace {

TEST(FrameID, LookupsOfWellFormedAndMalformedIdentifiers) {
  struct Case {
    std::string text;
    TOdID3FrameID expected;
  };
  const Case cases[] = {
      {"TYER", fiYear},
      {"TYE", fiYear},
      {"TPE1", fiLeadArtist},
      {"TP1", fiLeadArtist},
      {"TRCK", fiTrackNum},
      {"TALB", fiAlbum},
      {"TIT2", fiTitle},
      {"APIC", fiPicture},
      {"PIC", fiPicture},
      {"CRM", fiMetaCrypto},
      {"TDRC", fiRecordingTime},  // the map follows the length, not the tag version
      {std::string(4, '\0'), fiPaddingFrame},
      {std::string(3, '\0'), fiPaddingFrame},
      {"", fiPaddingFrame},
      {std::string("\0ABC", 4), fiErrorFrame},
      {"XYZ9", fiUnknownFrame},
      {"ZZZ", fiUnknownFrame},
      {"TAL ", fiErrorFrame},
      {"tit2", fiErrorFrame},
      {"TIT2X", fiErrorFrame},
      {"TI", fiErrorFrame},
      {"T\xC9T2", fiErrorFrame},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameIDFromString(c.text), c.expected) << c.text;
  }
}

TEST(FrameID, EveryIdentifierOfTheTableLooksUpToItsOwnValue) {
  // Every value between fiUnknownFrame and kFrameIDCount must have a string for at least one
  // width, and each string it has must look up back to the same value.
  for (int value = fiUnknownFrame + 1; value < kFrameIDCount; ++value) {
    const auto id = static_cast<TOdID3FrameID>(value);
    const std::string short_id = FrameIDToString(id, 3);
    const std::string long_id = FrameIDToString(id, 4);
    EXPECT_FALSE(short_id.empty() && long_id.empty()) << value;
    if (!short_id.empty()) {
      EXPECT_EQ(FrameIDFromString(short_id), id) << short_id;
    }
    if (!long_id.empty()) {
      EXPECT_EQ(FrameIDFromString(long_id), id) << long_id;
    }
  }
}

TEST(FrameID, ToStringOfBothGenerations) {
  EXPECT_EQ(FrameIDToString(fiYear, 4), "TYER");
  EXPECT_EQ(FrameIDToString(fiYear, 3), "TYE");
  // An empty result means the kind has no form of that width: fiMetaCrypto exists only as "CRM",
  // fiAudioSeekPoint only with four characters.
  EXPECT_EQ(FrameIDToString(fiMetaCrypto, 4), "");
  EXPECT_EQ(FrameIDToString(fiAudioSeekPoint, 3), "");
  EXPECT_EQ(FrameIDToString(fiErrorFrame, 4), "");
  // Only widths 3 and 4 are accepted; any other width throws EOdID3Error with this exact message.
  try {
    FrameIDToString(fiYear, 2);
    FAIL() << "width 2 accepted";
  } catch (const EOdID3Error& error) {
    EXPECT_STREQ(error.what(), "Frame ID size can only be 3 or 4");
  }
}

TEST(FrameID, ClassesOfKinds) {
  EXPECT_EQ(FrameClassOf(fiPrivate), TOdID3FrameClass::SkipFrame);
  EXPECT_EQ(FrameClassOf(fiUnknownFrame), TOdID3FrameClass::SkipFrame);
  EXPECT_EQ(FrameClassOf(fiCDID), TOdID3FrameClass::BinaryFrame);
  EXPECT_EQ(FrameClassOf(fiAlbum), TOdID3FrameClass::TextFrame);
  EXPECT_EQ(FrameClassOf(fiYear), TOdID3FrameClass::NumberFrame);
  EXPECT_EQ(FrameClassOf(fiLeadArtist), TOdID3FrameClass::SimpleListFrame);
  EXPECT_EQ(FrameClassOf(fiRecordingTime), TOdID3FrameClass::TimestampFrame);
  EXPECT_EQ(FrameClassOf(fiWWWUser), TOdID3FrameClass::URLUserFrame);
  // FrameClassName turns a class into its type name, here the one for picture frames.
  EXPECT_EQ(FrameClassName(FrameClassOf(fiPicture)), "TOdID3PictureFrame");
}

}  // namespace
}  // namespace ondrill
