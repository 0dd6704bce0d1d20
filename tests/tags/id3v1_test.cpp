/*
 * Tests TOdID3v1, which reads the 128-byte ID3v1 block at the end of a file once it is active. The
 * tests cover its fields and the ID3v1.1 track rule, the cleared values of files without a tag and
 * when activation or a change of file name reads the file again. They also cover the genre name
 * table and a tag written by an outside tool.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/file_bytes.h"
#include "support/temp_dir.h"
#include "tags/id3v1.h"
#include "tags/id3v1_genres.h"

namespace ondrill {
namespace {

std::string Field(std::string_view text, size_t length) {
  std::string field(text);
  // Pads the text with zero bytes up to the length, or cuts it to that length.
  field.resize(length, '\0');
  return field;
}

// A 128-byte block: "TAG", fields, then bytes 125 to 127 as given.
std::string Block(std::string_view title, std::string_view artist, std::string_view album,
                  std::string_view year, std::string_view comment28, char b125, char b126,
                  char genre) {
  // The parts add up to 3 + 30 + 30 + 30 + 4 + 28 + 3 = 128 bytes.
  return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4) +
         Field(comment28, 28) + b125 + b126 + genre;
}

TEST(ID3v1, ReadsTheFieldsOfAnID3v11TagAtTheEndOfTheFile) {
  test::TempDir dir;
  // The 300 bytes in front show that only the last 128 bytes of the file are read.
  test::WriteFile(dir / "a.mp3", std::string(300, 'x') +
                                     Block("Title", "Artist", "Album", "1999", "Note", 0, 7, 17));
  TOdID3v1 tag;
  tag.SetFileName(dir / "a.mp3");
  tag.SetActive(true);
  EXPECT_TRUE(tag.Active());
  EXPECT_EQ(tag.SongName(), "Title");
  EXPECT_EQ(tag.Artist(), "Artist");
  EXPECT_EQ(tag.Album(), "Album");
  EXPECT_EQ(tag.Year(), "1999");
  EXPECT_EQ(tag.Comment(), "Note");
  // A zero at byte 125 marks ID3v1.1, so byte 126 holds the track, here 7.
  EXPECT_EQ(tag.AlbumTrack(), 7);
  EXPECT_EQ(tag.Genre(), 17);
  EXPECT_EQ(tag.GenreAsString(), "Rock");

  // Deactivating clears every field, with genre 255 for none, but keeps the file name.
  tag.SetActive(false);
  EXPECT_FALSE(tag.Active());
  EXPECT_EQ(tag.SongName(), "");
  EXPECT_EQ(tag.Comment(), "");
  EXPECT_EQ(tag.Genre(), 255);
  EXPECT_EQ(tag.GenreAsString(), "");
  EXPECT_EQ(tag.AlbumTrack(), 0);
  EXPECT_EQ(tag.FileName(), dir / "a.mp3");
}

TEST(ID3v1, FieldRules) {
  struct Case {
    const char* name;
    std::string block;
    std::string song, year, comment;
    int track;
  };
  const std::string thirty(30, 'T');
  const std::string comment30 = std::string(28, 'c') + "de";
  // A zero at byte 125 gives a 28-byte comment and a track from byte 126; otherwise all 30 bytes
  // are comment and the track is 0, so "note" stops at its zero.
  const Case cases[] = {
      {"30 non-zero bytes", Block(thirty, "", "", "", "", 0, 0, 0), thirty, "", "", 0},
      {"stops at zero", Block(std::string("abc\0xyz", 7), "", "", "", "", 0, 0, 0), "abc", "", "",
       0},
      {"spaces stay", Block("  pad  ", "", "", "    ", "", 0, 0, 0), "  pad  ", "    ", "", 0},
      {"ID3v1.1 track 0", Block("", "", "", "", "", 0, 0, 0), "", "", "", 0},
      {"ID3v1 comment of 30", Block("", "", "", "", std::string(28, 'c'), 'd', 'e', 0), "", "",
       comment30, 0},
      {"byte 125 non-zero", Block("", "", "", "", "note", 'x', 9, 0), "", "", "note", 0},
      {"UTF-8 stays", Block("Caf\xC3\xA9", "", "", "", "\xE2\x82\xAC", 0, 0, 0), "Caf\xC3\xA9", "",
       "\xE2\x82\xAC", 0},
#ifdef _WIN32
      // The system code page is the field's own.
      {"Latin-1 as it is", Block("Caf\xE9", "", "", "", "\x80", 0, 0, 0), "Caf\xE9", "", "\x80", 0},
#else
      {"Latin-1 read as Windows-1252", Block("Caf\xE9", "", "", "", "\x80", 0, 0, 0), "Caf\xC3\xA9",
       "", "\xE2\x82\xAC", 0},
#endif
  };
  for (const Case& c : cases) {
    // FromMemory lets ActivateFrom read the block with no file on disk.
    FileBytes bytes = FileBytes::FromMemory(c.block);
    TOdID3v1 tag;
    tag.ActivateFrom(bytes);
    EXPECT_EQ(tag.SongName(), c.song) << c.name;
    EXPECT_EQ(tag.Year(), c.year) << c.name;
    EXPECT_EQ(tag.Comment(), c.comment) << c.name;
    EXPECT_EQ(tag.AlbumTrack(), c.track) << c.name;
  }
}

TEST(ID3v1, FilesWithoutATagGiveClearedFieldsAndNoError) {
  test::TempDir dir;
  const std::string valid = Block("Title", "", "", "", "", 0, 1, 3);
  std::string lowerCase = valid;
  // Only "TAG" in upper case marks a block.
  lowerCase.replace(0, 3, "tag");
  std::string shifted = valid;
  // The block stays 128 bytes long, but "TAG" now starts at offset 1 of it.
  shifted.insert(shifted.begin(), 'x');
  shifted.pop_back();
  struct Case {
    const char* name;
    std::string contents;
    bool write;
  };
  const Case cases[] = {
      {"127 bytes", valid.substr(0, 127), true},
      {"empty file", "", true},
      {"missing file", "", false},
      {"lower-case tag", lowerCase, true},
      {"TAG not at the block start", shifted, true},
  };
  for (const Case& c : cases) {
    const std::string path = dir / (std::string(c.name) + ".mp3");
    if (c.write) test::WriteFile(path, c.contents);
    TOdID3v1 tag;
    tag.SetFileName(path);
    tag.SetActive(true);
    // A missing or invalid tag still leaves the object active, with cleared fields and no
    // exception.
    EXPECT_TRUE(tag.Active()) << c.name;
    EXPECT_EQ(tag.SongName(), "") << c.name;
    EXPECT_EQ(tag.Genre(), 255) << c.name;
    EXPECT_EQ(tag.AlbumTrack(), 0) << c.name;
  }
  TOdID3v1 unnamed;
  // Activating with no file name at all also succeeds.
  unnamed.SetActive(true);
  EXPECT_TRUE(unnamed.Active());
  EXPECT_EQ(unnamed.Genre(), 255);

  // A file of exactly 128 bytes is nothing but the tag, and that is read.
  test::WriteFile(dir / "exact.mp3", valid);
  TOdID3v1 exact;
  exact.SetFileName(dir / "exact.mp3");
  exact.SetActive(true);
  EXPECT_EQ(exact.SongName(), "Title");
}

TEST(ID3v1, ActiveAndFileNameTransitions) {
  test::TempDir dir;
  test::WriteFile(dir / "a.mp3", Block("First", "", "", "", "", 0, 0, 0));
  test::WriteFile(dir / "b.mp3", Block("Second", "", "", "", "", 0, 0, 0));
  TOdID3v1 tag;
  EXPECT_FALSE(tag.Active());
  // Before any activation the genre is 0, unlike the 255 of a cleared tag.
  EXPECT_EQ(tag.Genre(), 0);
  tag.SetFileName(dir / "a.mp3");
  EXPECT_EQ(tag.SongName(), "");  // only stored while inactive
  tag.SetActive(true);
  EXPECT_EQ(tag.SongName(), "First");

  // Neither a second activation nor the same name reads the changed file again.
  test::WriteFile(dir / "a.mp3", Block("Changed", "", "", "", "", 0, 0, 0));
  tag.SetActive(true);
  tag.SetFileName(dir / "a.mp3");
  EXPECT_EQ(tag.SongName(), "First");
  FileBytes other = FileBytes::FromMemory(Block("Other", "", "", "", "", 0, 0, 0));
  // ActivateFrom on an already active tag leaves the fields as they were.
  tag.ActivateFrom(other);
  EXPECT_EQ(tag.SongName(), "First");

  // A different name while active reads the new file at once.
  tag.SetFileName(dir / "b.mp3");
  EXPECT_TRUE(tag.Active());
  EXPECT_EQ(tag.SongName(), "Second");

  tag.SetActive(false);
  // While inactive, a new name is only stored and the fields stay cleared.
  tag.SetFileName(dir / "a.mp3");
  EXPECT_FALSE(tag.Active());
  EXPECT_EQ(tag.SongName(), "");
}

TEST(ID3v1, GenreNames) {
  EXPECT_EQ(ID3v1GenreName(0), "Blues");
  EXPECT_EQ(ID3v1GenreName(67), "Psychedelic");
  EXPECT_EQ(ID3v1GenreName(79), "Hard Rock");
  EXPECT_EQ(ID3v1GenreName(92), "Progressive Rock");
  EXPECT_EQ(ID3v1GenreName(147), "SynthPop");
  // 147 is the last named index; 148 and 255 give empty names.
  EXPECT_EQ(ID3v1GenreName(148), "");
  EXPECT_EQ(ID3v1GenreName(255), "");
  EXPECT_EQ(ID3v1GenreIndex("SynthPop"), 147);
  // The lookup by name is case-sensitive, and an unknown name gives -1.
  EXPECT_EQ(ID3v1GenreIndex("synthpop"), -1);
}

TEST(ID3v1, ReadsTheTagWrittenByTheId3v2Tool) {
  TOdID3v1 tag;
  // ONDRILL_TEST_DATA is a string literal that joins with the one next to it to form the path.
  tag.SetFileName(ONDRILL_TEST_DATA "/tags/v23_id3v2.mp3");
  tag.SetActive(true);
  EXPECT_EQ(tag.SongName(), "Song Title");
  EXPECT_EQ(tag.Artist(), "Artist One/Artist Two");
  EXPECT_EQ(tag.Album(), "The Album");
  EXPECT_EQ(tag.Year(), "2003");
  EXPECT_EQ(tag.AlbumTrack(), 3);
  // The genre byte read here from the file gives 255.
  EXPECT_EQ(tag.Genre(), 255);
}

}  // namespace
}  // namespace ondrill
