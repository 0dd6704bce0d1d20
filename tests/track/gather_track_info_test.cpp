/*
 * Checks GatherTrackInfo, which picks readers by the last extension of the file name in any letter
 * case and turns their values into a TrackInfo of texts. Each case writes bytes built in code to a
 * temporary folder through the fixture's Gather, which also demands an empty tag error. MP3 values
 * merge an ID3v2.3 tag with a trailing ID3v1 one, while the Ogg, FLAC and AAC cases exercise the
 * other readers. Unreadable or unmatched files yield the empty record, whose duration is "0".
 */
#include "track/gather_track_info.h"

#include <gtest/gtest.h>

#include "../playlist/tagged_files.h"
#include "support/temp_dir.h"
#include "tags/flac_file.h"
#include "tags/taglib_tags.h"
#include "track/reader_set.h"

namespace ondrill {
namespace {

// The ID3v2.3 tag holds no year, so a gathered year of "1999" can only come from the ID3v1 tag at
// the end, whose artist, album and title lose to the ID3v2 ones.
std::string TaggedMp3() {
  return test::Id3v23({{"TPE1", "Band"}, {"TALB", "Disc"}, {"TIT2", "Song"}, {"TRCK", "4"}}) +
         test::Audio() + test::Id3v1("V1", "V1", "V1", "1999");
}

std::string TaggedOgg() {
  test::OggSpec ogg;
  ogg.Comments = {"TITLE=Ogg Song", "ARTIST=Ogg Artist", "TRACKNUMBER=3"};
  ogg.Granule = 441000;
  return test::OggFile(ogg);
}

class GatherTrackInfoTest : public ::testing::Test {
 protected:
  // Any tag error fails the calling test here, so the cut-tag case below calls GatherTrackInfo
  // itself to inspect its message.
  TrackInfo Gather(const std::string& name, const std::string& bytes) {
    const std::string path = dir / name;
    test::WriteFile(path, bytes);
    std::string tagError;
    TrackInfo info = GatherTrackInfo(path, readers, kPerFolderPlaceholders, tagError);
    EXPECT_EQ(tagError, "");
    return info;
  }

  test::TempDir dir;
  TReaderSet readers;
};

TEST_F(GatherTrackInfoTest, TheExtensionPicksTheReadersInAnyLetterCase) {
  const std::string mp3 = TaggedMp3();
  const std::string ogg = TaggedOgg();
  for (const char* name : {"song.mp3", "SONG.MP3", "Song.Mp3", "a.ogg.mp3"}) {
    SCOPED_TRACE(name);
    const TrackInfo info = Gather(name, mp3);
    EXPECT_EQ(info.Artist, "Band");
    EXPECT_EQ(info.Album, "Disc");
    EXPECT_EQ(info.Song, "Song");
    // MP3 track numbers come padded to two digits: the tag's "4" becomes "04".
    EXPECT_EQ(info.Track, "04");
    EXPECT_EQ(info.Year, "1999");
    EXPECT_EQ(info.DurationText, "3");
  }
  for (const char* name : {"song.ogg", "SONG.OGG", "a.mp3.ogg", "real.ogg"}) {
    SCOPED_TRACE(name);
    const TrackInfo info = Gather(name, ogg);
    EXPECT_EQ(info.Artist, "Ogg Artist");
    EXPECT_EQ(info.Song, "Ogg Song");
    // The Ogg track stays unpadded, and a file with no DATE comment gives an empty year.
    EXPECT_EQ(info.Track, "3");
    EXPECT_EQ(info.Year, "");
    EXPECT_EQ(info.DurationText, "10");
  }
  // Only the end of the name counts: these get the empty record.
  for (const char* name : {"song.mp3.bak", "song.ogg~", "mp3", "song.mp4"}) {
    SCOPED_TRACE(name);
    const TrackInfo info = Gather(name, mp3);
    EXPECT_EQ(info.Artist, "");
    EXPECT_EQ(info.Song, "");
    EXPECT_EQ(info.Track, "");
    // Unmatched names still get "0" as the duration text, not an empty one.
    EXPECT_EQ(info.DurationText, "0");
  }
}

// The readers share one opening of the file: tags and audio beyond what is
// read at its start and end in one go are read all the same.
TEST_F(GatherTrackInfoTest, LongTagsAndLongFilesGatherLikeShortOnes) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"TPE1", "Band"}, {"TALB", "Disc"}, {"TIT2", "Song"}, {"TRCK", "4"}};
  auto withComment = texts;
  withComment.emplace_back("COMM", std::string(300'000, 'c'));
  const std::string v1 = test::Id3v1("V1", "V1", "V1", "1999");
  const std::string longAudio = test::Frames(2'000'000 - 128);
  struct Case {
    const char* name;
    std::string bytes;
    const char* duration;
  } cases[] = {
      {"long tag", test::Id3v23(withComment) + test::Audio() + v1, "3"},
      {"long audio", test::Id3v23(texts) + longAudio + v1, "125"},
      {"long tag and audio", test::Id3v23(withComment) + longAudio + v1, "125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrackInfo info = Gather("song.mp3", c.bytes);
    EXPECT_EQ(info.Artist, "Band");
    EXPECT_EQ(info.Album, "Disc");
    EXPECT_EQ(info.Song, "Song");
    EXPECT_EQ(info.Track, "04");
    EXPECT_EQ(info.Year, "1999");
    EXPECT_EQ(info.DurationText, c.duration);
  }

  // A tag longer than the file: the ID3v1 values, and the reader's message.
  std::string cut = test::Id3v23(texts) + longAudio + v1;
  // Bytes 6 to 9 of an ID3v2 header are its size in 7-bit groups; four 0x7F bytes claim the
  // largest size, far past the file's end, so the ID3v2 read fails and only the ID3v1 values
  // remain.
  cut.replace(6, 4, std::string(4, '\x7F'));
  test::WriteFile(dir / "cut.mp3", cut);
  std::string tagError;
  const TrackInfo info =
      GatherTrackInfo(dir / "cut.mp3", readers, kPerFolderPlaceholders, tagError);
  EXPECT_EQ(tagError, "Stream read error");
  EXPECT_EQ(info.Artist, "V1");
  EXPECT_EQ(info.Song, "V1");
  // This ID3v1 tag carries no track, and the MP3 padding still turns the missing number into "00"
  // rather than an empty text.
  EXPECT_EQ(info.Track, "00");
}

TEST_F(GatherTrackInfoTest, TagLibFormatsKeepEmptyValuesEmpty) {
  if (!HaveTagLib()) GTEST_SKIP() << "built without TagLib";
  TrackInfo info =
      Gather("A.FLAC", test::FlacFile(441000 * 2 + 22050,
                                      {"ARTIST=Band", "TITLE=Song", "DATE=2003", "TRACKNUMBER=7"}));
  EXPECT_EQ(info.Artist, "Band");
  EXPECT_EQ(info.Album, "");
  EXPECT_EQ(info.Song, "Song");
  EXPECT_EQ(info.Year, "2003");
  // Unlike MP3, the TagLib formats give the track as stored, without padding.
  EXPECT_EQ(info.Track, "7");
  EXPECT_EQ(info.DurationText, "21");  // 20.5 rounds up

  info = Gather("b.flac", test::FlacFile(44100, {"TRACKNUMBER=0"}));
  // A track of 0 counts as no value, so the text stays empty, and a file with no DATE leaves the
  // year empty too.
  EXPECT_EQ(info.Track, "");
  EXPECT_EQ(info.Year, "");
  EXPECT_EQ(info.DurationText, "1");
}

TEST_F(GatherTrackInfoTest, RawAacIsTimedByItsAdtsFrames) {
  // 431 frames of 1024 samples at 44100 Hz: 10.008 seconds.
  const TrackInfo info = Gather("a.AAC", test::AdtsStream(431));
  EXPECT_EQ(info.DurationText, "10");
  EXPECT_EQ(info.Artist, "");
  EXPECT_EQ(info.Track, "");
  // Only an .aac file is counted so.
  EXPECT_EQ(Gather("a.m4a", test::AdtsStream(431)).DurationText, "0");
}

TEST_F(GatherTrackInfoTest, UnreadableFilesOfEveryFormatGetTheEmptyRecord) {
  for (const char* name : {"a.flac", "a.ape", "a.wma", "a.m4a", "a.aac", "a.mp3.flac"}) {
    // Both an empty file and a few bytes of text must read without any tag error, because Gather
    // checks it for every case.
    for (const std::string& bytes : {std::string(), std::string("not audio at all")}) {
      SCOPED_TRACE(name);
      const TrackInfo info = Gather(name, bytes);
      EXPECT_EQ(info.Artist, "");
      EXPECT_EQ(info.Album, "");
      EXPECT_EQ(info.Song, "");
      EXPECT_EQ(info.Track, "");
      EXPECT_EQ(info.Year, "");
      EXPECT_EQ(info.DurationText, "0");
    }
  }
}

}  // namespace
}  // namespace ondrill
