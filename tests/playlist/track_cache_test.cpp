// Runs over a library they ran over before: playlists that would not change
// are left alone, values come from the track cache where the files did not
// change, and a cache that is damaged, foreign or out of reach costs nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "cache/row_storer.h"
#include "cache/stamps_ahead.h"
#include "cache/track_cache.h"
#include "platform/directory.h"
#include "playlist/playlist_runs.h"
#include "playlist/run_executor.h"
#include "playlist/run_plan.h"
#include "search/folder_scan.h"
#include "support/recording_events.h"
#include "support/run_reports.h"
#include "support/temp_dir.h"
#include "tagged_files.h"

namespace ondrill {
namespace {

// A row as the cache keeps it.
std::string Packed(const TCachedTrack& track) {
  std::string packed;
  PackTrack(track, packed);
  return packed;
}

// Titles of one length, so that files may swap titles at the same size.
std::string Mp3(const std::string& title) {
  return test::Id3v23({{"TPE1", "Band"}, {"TALB", "Album"}, {"TIT2", title}}) +
         test::Frames(20 * test::kCbrFrameLength);
}

struct timespec MtimeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

void SetMtime(const std::string& path, struct timespec when) {
  const struct timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A file last changed a minute ago: a row read of it now is kept (one
// changed within the medium's clock tick of its read is read again).
void Settle(const std::string& path) {
  SetMtime(path, {::time(nullptr) - 60, 0});
}

// Inode and modification time.
std::pair<ino_t, int64_t> Identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_ino, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

void Sql(const std::string& database, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << message;
}

// The number of rows of `table`.
int64_t Rows(const std::string& database, const std::string& table) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  int64_t count = -1;
  sqlite3_exec(
      db, ("SELECT count(*) FROM " + table).c_str(),
      [](void* out, int, char** values, char**) {
        *static_cast<int64_t*>(out) = std::stoll(values[0]);
        return 0;
      },
      &count, nullptr);
  sqlite3_close(db);
  return count;
}

// The names of the files of `folder`.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The paths of the rows of the tracks table, in order.
std::vector<std::string> TrackPaths(const std::string& database) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  std::vector<std::string> paths;
  sqlite3_exec(
      db, "SELECT path FROM track_rows ORDER BY path",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &paths, nullptr);
  sqlite3_close(db);
  return paths;
}

class TrackCacheRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = GetCurrentDir();
    for (const char* folder : {"A", "B", "C"}) {
      for (const char* track : {"1", "2"}) {
        test::WriteFile(Music(folder, track), Mp3(std::string(folder) + track + " song"));
        Settle(Music(folder, track));
      }
    }
  }
  // No run changes the working directory.
  void TearDown() override { EXPECT_EQ(GetCurrentDir(), before_); }

  std::string Music(const std::string& folder, const std::string& track) const {
    return music / (folder + "/" + track + ".mp3");
  }

  // The library's MP3s as a search lists them now.
  TFileList Found() const {
    TFileList list;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(music.Path())) {
      if (entry.path().extension() == ".mp3") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) list.push_back({path, path});
    return list;
  }

  TRunReport Run(const std::string& database, std::function<void(Options&)> change = {}) {
    Options options;
    options.ExtendedMode = TExtendedMode::emM3u;
    options.FieldOrder = {4, 0, 0, 0, 0};
    if (change) change(options);
    events = {};
    return test::Collected(events, [&](TEngineEvents& e) {
      RunPerFolder(options, Found(), music.Path(), e, TStopToken{}, {2, database});
    });
  }

  std::string Playlist(const std::string& folder) const {
    return music / (folder + "/" + folder + ".m3u");
  }

  test::TempDir music;
  test::TempDir cacheDir;
  const std::string cache = cacheDir / "ondrill/tracks.sqlite";
  test::RecordingEvents events;

 private:
  std::string before_;
};

TEST_F(TrackCacheRunTest, ARerunLeavesUnchangedPlaylistsAloneAndRewritesTheChangedOne) {
  for (const std::string& database : {std::string(), cache}) {
    SCOPED_TRACE(database.empty() ? "no cache" : "cache");
    const TRunReport first = Run(database);
    ASSERT_EQ(first.Error, "");
    ASSERT_EQ(first.Written.size(), 3u);
    std::map<std::string, std::pair<ino_t, int64_t>> before;
    for (const std::string& name : first.Written) before[name] = Identity(name);

    const TRunReport again = Run(database);
    EXPECT_EQ(again.Written, first.Written);
    EXPECT_EQ(again.Unchanged, first.Written);
    EXPECT_EQ(events.Written, std::vector<std::string>());
    EXPECT_EQ(events.Unchanged, first.Written);
    for (const std::string& name : first.Written) EXPECT_EQ(Identity(name), before[name]) << name;
    // No temporary file was left beside them either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(music / "B"),
                            std::filesystem::directory_iterator()),
              3);

    test::WriteFile(Music("B", "2"), Mp3("B2 new!"));
    const TRunReport changed = Run(database);
    EXPECT_EQ(events.Written, std::vector<std::string>{Playlist("B")});
    EXPECT_EQ(changed.Unchanged, (std::vector<std::string>{Playlist("A"), Playlist("C")}));
    EXPECT_NE(test::ReadFile(Playlist("B")).find("B2 new!"), std::string::npos);
    EXPECT_NE(Identity(Playlist("B")), before[Playlist("B")]);
    test::WriteFile(Music("B", "2"), Mp3("B2 song"));
  }
}

// A file whose size, time and inode match its row is not opened: a change
// that keeps all three (a test's doing) stays unseen. One that keeps the size
// and the time but comes as another file is read again.
TEST_F(TrackCacheRunTest, OnlyAFileWithTheSameStampIsTakenFromTheCache) {
  ASSERT_EQ(Run(cache).Error, "");
  const std::string a = Music("A", "1");
  const struct timespec aTime = MtimeOf(a);
  test::WriteFile(a, Mp3("A1 edit"));  // in place: the same inode
  SetMtime(a, aTime);

  const std::string b = Music("B", "1");
  const std::string replacement = music / "B/new.tmp";
  test::WriteFile(replacement, Mp3("B1 edit"));
  SetMtime(replacement, MtimeOf(b));
  std::filesystem::rename(replacement, b);

  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_NE(test::ReadFile(Playlist("A")).find("A1 song"), std::string::npos);
  EXPECT_NE(test::ReadFile(Playlist("B")).find("B1 edit"), std::string::npos);
  // Without the cache the run sees the edit the stamp hid.
  ASSERT_EQ(Run("").Error, "");
  EXPECT_NE(test::ReadFile(Playlist("A")).find("A1 edit"), std::string::npos);
}

// A song read within its medium's clock tick of its last change (two
// seconds on FAT) may change again keeping its stamp: its row is not kept
// until it has settled, so the next run reads it.
TEST_F(TrackCacheRunTest, ASongReadJustAfterItChangedIsReadAgain) {
  const std::string a = Music("A", "1");
  test::WriteFile(a, Mp3("A1 just"));
  ASSERT_EQ(Run(cache).Error, "");
  const std::vector<std::string> rows = TrackPaths(cache);
  EXPECT_EQ(rows.size(), 5u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), a), 0);
  const struct timespec tick = MtimeOf(a);
  test::WriteFile(a, Mp3("A1 next"));
  SetMtime(a, tick);
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_NE(test::ReadFile(Playlist("A")).find("A1 next"), std::string::npos);
  Settle(a);
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(TrackPaths(cache).size(), 6u);
}

// Playlists too: one whose stamp matches the one recorded when a run wrote it
// (or found it holding its bytes) is not read again; an edit shows in its
// stamp and it is written again; a copy of the same bytes is read and kept.
TEST_F(TrackCacheRunTest, APlaylistIsToldUnchangedByItsRecordedStamp) {
  ASSERT_EQ(Run(cache).Error, "");
  const std::string a = Playlist("A");
  const std::string b = Playlist("B");
  const std::string c = Playlist("C");
  const std::string bytesA = test::ReadFile(a);
  const std::string bytesB = test::ReadFile(b);
  std::string editedA = bytesA;
  editedA.replace(editedA.find("A1 song"), 7, "A1 SONG");

  // Just written, its stamp is not kept: on FAT an edit within the same two
  // seconds keeps size, time and (through FUSE) inode alike.
  const struct timespec written = MtimeOf(a);
  test::WriteFile(a, editedA);
  SetMtime(a, written);
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(events.Written, std::vector<std::string>{a});
  EXPECT_EQ(test::ReadFile(a), bytesA);

  // A minute later, read and found the same, they are kept; also in a
  // database of the build before, which kept no playlist stamps.
  for (const std::string& playlist : {a, b, c}) SetMtime(playlist, {MtimeOf(a).tv_sec - 60, 0});
  Sql(cache, "DROP TABLE playlist_stamps");
  const TRunReport taken = Run(cache);
  EXPECT_EQ(taken.CacheNotes, std::vector<std::string>());
  EXPECT_EQ(taken.Unchanged.size(), 3u);

  // In place, at the same size and time: the stamp hides it, so A is not read.
  const struct timespec aTime = MtimeOf(a);
  test::WriteFile(a, editedA);
  SetMtime(a, aTime);
  // An edit by hand at the same size: its time tells it.
  std::string editedB = bytesB;
  editedB.replace(editedB.find("B2 song"), 7, "B2 SONG");
  test::WriteFile(b, editedB);
  SetMtime(b, {MtimeOf(b).tv_sec + 5, 0});
  // The same bytes as another file: read, found the same, left as it is.
  const std::string copy = music / "C/copy.tmp";
  test::WriteFile(copy, test::ReadFile(c));
  std::filesystem::rename(copy, c);
  const auto copied = Identity(c);

  const TRunReport report = Run(cache);
  ASSERT_EQ(report.Error, "");
  EXPECT_EQ(events.Written, std::vector<std::string>{b});
  EXPECT_EQ(report.Unchanged, (std::vector<std::string>{a, c}));
  EXPECT_EQ(test::ReadFile(a), editedA);
  EXPECT_EQ(test::ReadFile(b), bytesB);
  EXPECT_EQ(Identity(c), copied);
  // Without the cache every playlist is read, and A's edit is seen.
  ASSERT_EQ(Run("").Error, "");
  EXPECT_EQ(events.Written, std::vector<std::string>{a});
  EXPECT_EQ(test::ReadFile(a), bytesA);
}

// Once a playlist's stamp is recorded, the stamp tells only that the file is
// as it was: a song added to its folder still reaches it.
TEST_F(TrackCacheRunTest, ASongAddedBesideAStampedPlaylistReachesIt) {
  ASSERT_EQ(Run(cache).Error, "");
  // As a library's playlists are by the next run: settled, read once, stamped.
  for (const char* folder : {"A", "B", "C"}) Settle(Playlist(folder));
  ASSERT_EQ(Run(cache).Unchanged.size(), 3u);
  ASSERT_EQ(Rows(cache, "playlist_stamps"), 3);

  test::WriteFile(music / "B/3.mp3", Mp3("B3 song"));
  Settle(music / "B/3.mp3");
  const TRunReport added = Run(cache);
  ASSERT_EQ(added.Error, "");
  EXPECT_EQ(events.Written, std::vector<std::string>{Playlist("B")});
  EXPECT_EQ(added.Unchanged, (std::vector<std::string>{Playlist("A"), Playlist("C")}));
  EXPECT_NE(test::ReadFile(Playlist("B")).find("B3 song"), std::string::npos);
}

// Stamps taken while a search walks are those of the files it lists, in the
// list's order (a left-out file, subfolders, two slots' patterns), however the
// taker and the walk keep pace; a taker given up early waits for nothing.
TEST_F(TrackCacheRunTest, StampsTakenDuringTheSearchAreTheFoundFilesInOrder) {
  const std::string appleDouble("\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X", 16);
  test::WriteFile(music / "B/._1.mp3", appleDouble);
  test::WriteFile(music / "B/Deep/3.mp3", Mp3("Deep song"));
  test::WriteFile(music / "B/4.ogg", "not read");
  Options options;
  options.FormatFlags.Mp3 = true;
  options.FormatFlags.Ogg = true;
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    TMusicSearch search;
    TStampsAhead ahead;
    search.OnFolderFiles([&](const std::string& dir, std::vector<std::string> names) {
      ahead.Listed(dir, std::move(names));
    });
    test::RecordingEvents seen;
    search.Run(options, music.Path(), seen, TStopToken{});
    const std::vector<std::optional<TFileStamp>> stamps = ahead.Take(jobs);
    ASSERT_EQ(stamps.size(), search.Found().size());
    EXPECT_EQ(stamps.size(), 8u);
    for (size_t at = 0; at < stamps.size(); ++at) {
      const std::string path(search.Found()[at].FoundPath);
      ASSERT_TRUE(stamps[at].has_value()) << path;
      EXPECT_EQ(stamps[at], StampOf(path)) << path;
    }
  }
  TStampsAhead givenUp;
  givenUp.Listed(music / "A/", {"1.mp3", "2.mp3"});
}

// Stamps are taken folder by folder, each file by its name in a folder held
// open: they must tell every change that the whole path's status tells, also
// while the folder is held from before the change.
TEST(FileStampTest, AStamperTellsWhatTheWholePathTellsOfEachChange) {
  test::TempDir dir;
  const std::string other = dir / "B/other.mp3";
  test::WriteFile(other, "other");
  const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes = {
      // Written in the same second as its stamp, same size, new inode.
      {"replaced by a file of the same size and time",
       [&](const std::string& path) {
         const struct timespec time = MtimeOf(path);
         test::WriteFile(dir / "A/new.tmp", "01234567ab");
         SetMtime(dir / "A/new.tmp", time);
         std::filesystem::rename(dir / "A/new.tmp", path);
       }},
      {"another time",
       [&](const std::string& path) {
         struct timespec time = MtimeOf(path);
         time.tv_nsec = (time.tv_nsec + 1) % 1'000'000'000;
         SetMtime(path, time);
       }},
      {"another size, the same time",
       [&](const std::string& path) {
         const struct timespec time = MtimeOf(path);
         test::WriteFile(path, "0123456789+");
         SetMtime(path, time);
       }},
      {"removed", [&](const std::string& path) { std::filesystem::remove(path); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    const std::string path = dir / "A/song.mp3";
    test::WriteFile(path, "0123456789");
    TStamper held;
    const std::optional<TFileStamp> before = held.Stamp(path);
    ASSERT_TRUE(before);
    EXPECT_EQ(before, StampOf(path));
    EXPECT_EQ(before->Size, 10);
    change(path);
    const std::optional<TFileStamp> after = StampOf(path);
    EXPECT_NE(after, before);
    // By the folder held open, and after another folder, and anew.
    EXPECT_EQ(held.Stamp(path), after);
    EXPECT_EQ(held.Stamp(other), StampOf(other));
    EXPECT_EQ(held.Stamp(path), after);
    EXPECT_EQ(TStamper().Stamp(path), after);
  }
  // Only regular files have stamps, links followed; a bare name has its own.
  test::MakeDirs(dir / "A/folder.mp3");
  ASSERT_EQ(::symlink((dir / "B").c_str(), (dir / "link").c_str()), 0);
  TStamper stamper;
  EXPECT_EQ(stamper.Stamp(dir / "A/folder.mp3"), std::nullopt);
  EXPECT_EQ(stamper.Stamp(dir / "link/other.mp3"), StampOf(other));
  EXPECT_EQ(stamper.Stamp(dir / "missing/x.mp3"), std::nullopt);
  EXPECT_EQ(stamper.Stamp(dir / "link/other.mp3"), StampOf(other));
}

// A run over many files reads their rows in one pass: each changed file, and
// only those, is read again, and the playlists are those a run without the
// cache writes.
TEST_F(TrackCacheRunTest, ManyFilesTakeTheirRowsAndEachChangedOneIsReadAgain) {
  for (const std::string name : {"D0", "D1", "D2", "D3", "D4"}) {
    for (int track = 10; track < 30; ++track) {
      test::WriteFile(Music(name, std::to_string(track)), Mp3(name + "-" + std::to_string(track)));
      Settle(Music(name, std::to_string(track)));
    }
  }
  ASSERT_EQ(Run("").Error, "");
  const TRunReport off = Run("");  // leaves every playlist as it was, as the others do
  ASSERT_EQ(off.Error, "");
  ASSERT_GT(Found().size(), 100u);
  const std::vector<std::string> offEvents = events.Sequence;
  const auto playlists = [&] {
    std::string all;
    for (const std::string& name : off.Written) all += test::ReadFile(name);
    return all;
  };
  const std::string expected = playlists();
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(events.Sequence, offEvents);
  const TRunReport warm = Run(cache);
  EXPECT_EQ(events.Sequence, offEvents);
  EXPECT_EQ(warm.Unchanged, off.Written);
  EXPECT_EQ(playlists(), expected);

  // Changes the stamp tells, each kept where a look at the size alone would miss it.
  const std::string replaced = Music("D1", "12");
  const struct timespec replacedTime = MtimeOf(replaced);
  test::WriteFile(music / "D1/new.tmp", Mp3("D1-xx"));
  SetMtime(music / "D1/new.tmp", replacedTime);
  std::filesystem::rename(music / "D1/new.tmp", replaced);
  const std::string retimed = Music("D2", "13");
  const struct timespec retimedTime = MtimeOf(retimed);
  test::WriteFile(retimed, Mp3("D2-yy"));
  struct timespec later = retimedTime;
  later.tv_nsec = (later.tv_nsec + 1) % 1'000'000'000;
  SetMtime(retimed, later);
  const std::string resized = Music("D3", "14");
  const struct timespec resizedTime = MtimeOf(resized);
  test::WriteFile(resized, Mp3("D3-zzz"));
  SetMtime(resized, resizedTime);
  ASSERT_EQ(Run("").Error, "");
  const std::string changed = playlists();
  for (const char* title : {"D1-xx", "D2-yy", "D3-zzz"}) {
    EXPECT_NE(changed.find(title), std::string::npos) << title;
  }
  // Edited since, so the run through the cache writes these three again:
  // with the new values only if it read the three files again.
  for (const char* folder : {"D1", "D2", "D3"}) {
    test::WriteFile(Playlist(folder), test::ReadFile(Playlist(folder)) + "old\r\n");
  }
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(events.Written,
            (std::vector<std::string>{Playlist("D1"), Playlist("D2"), Playlist("D3")}));
  EXPECT_EQ(playlists(), changed);
  ASSERT_EQ(Run(cache).Error, "");
  const std::vector<std::string> warmEvents = events.Sequence;
  ASSERT_EQ(Run("").Error, "");
  EXPECT_EQ(warmEvents, events.Sequence);

  // The rows of files gone go; rows of files not searched for, and of other
  // folders, stay.
  std::filesystem::remove(Music("D4", "29"));
  test::WriteFile(music / "D0/kept.ogg", "");
  Sql(cache, "INSERT INTO track_rows(path) VALUES(CAST('" + music / "D0/kept.ogg" + "' AS BLOB))");
  Sql(cache, "INSERT INTO track_rows(path) VALUES(CAST('" + music / "D0/gone.ogg" + "' AS BLOB))");
  Sql(cache, "INSERT INTO track_rows(path) VALUES(CAST('" + music.Path() + "0/x.mp3' AS BLOB))");
  ASSERT_EQ(Run(cache).Error, "");
  std::vector<std::string> rows;
  for (const TFoundFile file : Found()) rows.emplace_back(file.FoundPath);
  rows.push_back(music / "D0/kept.ogg");
  rows.push_back(music.Path() + "0/x.mp3");
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(TrackPaths(cache), rows);
}

TEST_F(TrackCacheRunTest, RowsThatDoNotParseOrCameFromOtherRulesAreReadAgain) {
  ASSERT_EQ(Run(cache).Error, "");
  const std::string expected = test::ReadFile(Playlist("A")) + test::ReadFile(Playlist("B"));
  // Stale values ("A1Bogus" for "A1 song", as long), kept under rows that must not be trusted.
  Sql(cache,
      "UPDATE track_rows SET track = CAST(replace(CAST(track AS TEXT), ' song', 'Bogus') AS BLOB)");
  const auto where = [&](const std::string& folder, const std::string& track) {
    return " WHERE path = CAST('" + Music(folder, track) + "' AS BLOB)";
  };
  // Cut short, one byte too many, a text, a length beyond the end, other rules.
  Sql(cache, "UPDATE track_rows SET track = substr(track, 1, length(track) - 1)" + where("A", "1"));
  Sql(cache, "UPDATE track_rows SET track = CAST(track || x'00' AS BLOB)" + where("A", "2"));
  Sql(cache, "UPDATE track_rows SET track = CAST(track AS TEXT)" + where("B", "1"));
  Sql(cache,
      "UPDATE track_rows SET track = CAST(substr(track, 1, 24) || x'ffffff7f' || substr(track, 29)"
      " AS BLOB)" +
          where("C", "2"));
  Sql(cache, "UPDATE track_rows SET reader = reader + 2" + where("B", "2"));
  std::filesystem::remove(Playlist("A"));
  std::filesystem::remove(Playlist("B"));
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(test::ReadFile(Playlist("A")) + test::ReadFile(Playlist("B")), expected);
  // Sound rows still serve.
  const std::string c = test::ReadFile(Playlist("C"));
  EXPECT_NE(c.find("C1Bogus"), std::string::npos) << c;
  EXPECT_NE(c.find("C2 song"), std::string::npos) << c;
}

// Each packed row is taken only whole: every length within the bytes, nothing
// after the last text, a play time of digits; and it serves only a file of
// its stamp.
TEST(KnownTracksTest, APackedRowServesOnlyWhenItParsesAndItsStampIsTheFiles) {
  TCachedTrack track;
  track.Stamp = {123456789012, -5, 0xfedcba9876543210u};
  track.Values = {"Artist", "Album", "7", "Song", "1999", "1/2", "-12"};
  track.TagError = "Stream read error";
  const std::string packed = Packed(track);
  ASSERT_EQ(PackedStamp(packed), track.Stamp);
  TrackInfo values;
  std::string tagError;
  UnpackTrack(packed, values, tagError);
  EXPECT_EQ(
      std::tie(values.Artist, values.Album, values.Track, values.Song, values.Year, values.Disc,
               values.DurationText, tagError),
      std::tie(track.Values.Artist, track.Values.Album, track.Values.Track, track.Values.Song,
               track.Values.Year, track.Values.Disc, track.Values.DurationText, track.TagError));

  TKnownTracks known(2);
  EXPECT_FALSE(known.Match(1, packed, TFileStamp{track.Stamp.Size, track.Stamp.MtimeNs, 1}));
  EXPECT_FALSE(known.Matches(1));
  EXPECT_TRUE(known.Match(1, packed, track.Stamp));
  EXPECT_TRUE(known.Matches(1));
  EXPECT_FALSE(known.Matches(0));

  const auto withDuration = [&](const std::string& duration) {
    TCachedTrack other = track;
    other.Values.DurationText = duration;
    return Packed(other);
  };
  for (const std::string& bad :
       {packed.substr(0, packed.size() - 1), packed + '\0', packed.substr(0, 23), std::string(),
        withDuration(""), withDuration("-"), withDuration("1.5"), withDuration("x"),
        withDuration(std::string(20, '9'))}) {
    EXPECT_FALSE(PackedStamp(bad)) << bad.size();
    EXPECT_FALSE(known.Match(0, bad, track.Stamp)) << bad.size();
    EXPECT_FALSE(known.Matches(0));
  }
  EXPECT_TRUE(known.Match(0, withDuration("0"), track.Stamp));
}

// The values of the rows that serve are read a batch at a time as they are
// asked for; a row gone or replaced by another file's since the match is
// not taken (the file is read instead).
TEST(KnownTracksTest, RowsThatServeAreReadABatchAtATime) {
  const size_t count = TKnownTracks::kBatch * 2 + 3;
  TKnownTracks known(count);
  const auto rowOf = [](size_t at, int64_t size) {
    TCachedTrack track;
    track.Stamp = {size, 7, at};
    track.Values = {"", "", "", "Song " + std::to_string(at), "", "", "1"};
    return Packed(track);
  };
  for (size_t at = 0; at < count; ++at) {
    ASSERT_TRUE(known.Match(at, rowOf(at, 1), TFileStamp{1, 7, at}));
  }
  std::vector<std::pair<size_t, size_t>> asked;
  known.ReadRowsFrom([&](size_t from, size_t to, const TKnownTracks::TTake& take) {
    asked.emplace_back(from, to);
    for (size_t at = from; at < to; ++at) {
      // Entry 5's row went; entry 6's is another file's now.
      if (at != 5) take(at, rowOf(at, at == 6 ? 2 : 1));
    }
  });
  TrackInfo values;
  std::string tagError;
  for (size_t at = 0; at < count; ++at) {
    const bool served = known.Values(at, values, tagError);
    EXPECT_EQ(served, at != 5 && at != 6) << at;
    if (served) {
      EXPECT_EQ(values.Song, "Song " + std::to_string(at));
    }
  }
  const std::vector<std::pair<size_t, size_t>> batches = {
      {0, TKnownTracks::kBatch},
      {TKnownTracks::kBatch, 2 * TKnownTracks::kBatch},
      {2 * TKnownTracks::kBatch, count}};
  EXPECT_EQ(asked, batches);
}

// Every batch handed to the storer is stored, in the order handed (a path
// stored again holds the last row), while the run reads the cache on its
// own thread; batches still waiting when the storer goes are stored too.
TEST(RowStorerTest, StoresEveryBatchHandedWhileTheRunReadsOn) {
  test::TempDir dir;
  TTrackCache cache(dir / "tracks.sqlite", 1);
  ASSERT_TRUE(cache.Usable());
  constexpr size_t kBatches = TRowStorer::kWaiting * 3;
  constexpr size_t kRows = 40;
  std::vector<std::string> paths;  // viewed by the rows until stored
  for (size_t i = 0; i < kBatches * kRows; ++i) {
    paths.push_back("/music/" + std::to_string(100000 + i) + ".mp3");
  }
  const auto rowOf = [](size_t i, int64_t batch) {
    TCachedTrack track;
    track.Stamp = {batch, 7, i};
    track.Values = {"", "", "", "Song " + std::to_string(i), "", "", "1"};
    return track;
  };
  {
    TRowStorer storer(cache);
    for (size_t batch = 0; batch < kBatches; ++batch) {
      TRowStorer::TRows rows;
      for (size_t i = batch * kRows; i < (batch + 1) * kRows; ++i) {
        rows.emplace_back(paths[i], rowOf(i, static_cast<int64_t>(batch)));
      }
      // The first path again, in every batch.
      rows.emplace_back(paths[0], rowOf(0, static_cast<int64_t>(batch)));
      storer.Hand(std::move(rows));
      EXPECT_TRUE(cache.ReadRows({paths[0]}, [](size_t, std::string_view packed) {
        EXPECT_TRUE(PackedStamp(packed).has_value());
      }));
    }
  }
  std::vector<std::string_view> asked(paths.begin(), paths.end());
  std::vector<std::optional<TFileStamp>> stored(paths.size());
  ASSERT_TRUE(cache.ReadRows(
      asked, [&](size_t i, std::string_view packed) { stored[i] = PackedStamp(packed); }));
  for (size_t i = 0; i < paths.size(); ++i) {
    const int64_t batch = i == 0 ? kBatches - 1 : static_cast<int64_t>(i / kRows);
    EXPECT_EQ(stored[i], (TFileStamp{batch, 7, i})) << paths[i];
  }
  EXPECT_EQ(cache.TakeNotes(), std::vector<std::string>());
}

// Calls `at` once the run has reached its `entry`th entry.
class EntryEvents : public test::RecordingEvents {
 public:
  EntryEvents(int entry, std::function<void()> at) : entry_(entry), at_(std::move(at)) {}
  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override {
    RecordingEvents::RunProgress(phase, done, total, folder);
    if (phase == TRunPhase::rpEntries && done == entry_) at_();
  }

 private:
  int entry_;
  std::function<void()> at_;
};

// An update that leaves playlists as they are (watch mode) forgets the rows
// of files gone from the folders it wrote for and from those it searched
// again (a folder deleted: no playlist is written there), and looks nowhere
// else.
TEST_F(TrackCacheRunTest, AnUpdateForgetsGoneRowsOnlyWhereItWrote) {
  ASSERT_EQ(Run(cache).Error, "");
  for (const char* folder : {"A", "B", "Deleted"}) {
    Sql(cache,
        "INSERT INTO track_rows(path) VALUES(CAST('" + Music(folder, "gone") + "' AS BLOB))");
  }
  Options options;
  options.ExtendedMode = TExtendedMode::emM3u;
  const TFileList files = Found();
  TRunPlan plan = PlanRun(options, files, music.Path());
  std::set<size_t> left;
  for (TPlannedPlaylist& playlist : plan.Playlists) {
    if (playlist.MusicFolder == music.Path() + "/A") continue;
    playlist.LeftAsItIs = true;
    for (const TPlannedEntry& entry : playlist.Entries) left.insert(entry.File);
  }
  std::erase_if(plan.Gathered, [&](size_t file) { return left.count(file) != 0; });
  plan.SearchedAgain = {music.Path() + "/Deleted"};
  ExecutePlan(plan, files, events, TStopToken{}, {2, cache});
  std::vector<std::string> rows;
  for (const TFoundFile file : files) rows.emplace_back(file.FoundPath);
  rows.push_back(Music("B", "gone"));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(TrackPaths(cache), rows);
}

// A library with a folder of more files than a batch, between the others.
class TrackCacheBatchTest : public TrackCacheRunTest {
 protected:
  static constexpr int kBig = static_cast<int>(TKnownTracks::kBatch) + 100;
  void SetUp() override {
    TrackCacheRunTest::SetUp();
    for (int track = 0; track < kBig; ++track) {
      test::WriteFile(Big(track), Mp3("Big " + Numbered(track)));
      Settle(Big(track));
    }
  }
  static std::string Numbered(int track) {
    char name[8];
    std::snprintf(name, sizeof name, "%04d", track);
    return name;
  }
  std::string Big(int track) const { return music / ("Big/" + Numbered(track) + ".mp3"); }

  // The file keeps its stamp but not its title: a run that takes its row
  // shows the old one.
  void SwapTitleKeepingTheStamp(const std::string& path, const std::string& title) {
    const struct timespec time = MtimeOf(path);
    const ino_t inode = Identity(path).first;
    test::WriteFile(path, Mp3(title));  // in place: the same inode
    SetMtime(path, time);
    ASSERT_EQ(Identity(path).first, inode);
  }

  // Every playlist of the library, as a run without the cache writes them.
  std::string Fresh() {
    EXPECT_EQ(Run("").Error, "");
    return All();
  }
  std::string All() const {
    std::string all;
    for (const char* folder : {"A", "B", "Big", "C"}) all += test::ReadFile(Playlist(folder));
    return all;
  }
};

// Its rows are matched, read again and stored a batch at a time, and each
// of them serves the next run, in the first batch and beyond it.
TEST_F(TrackCacheBatchTest, AFolderLargerThanABatchTakesEveryRow) {
  const std::string expected = Fresh();
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(Rows(cache, "track_rows"), kBig + 6);
  for (const int track : {0, static_cast<int>(TKnownTracks::kBatch) - 1, kBig - 1}) {
    SwapTitleKeepingTheStamp(Big(track), "Now " + Numbered(track));
  }
  std::filesystem::remove(Playlist("Big"));
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(All(), expected);
}

// Stopped within the big folder (after its first batch of rows was stored):
// the run ends after that folder's playlist and stores every row it read;
// the next run takes them and reads only the files the stopped one did not.
TEST_F(TrackCacheBatchTest, ARunStoppedBetweenBatchesKeepsWhatItRead) {
  const std::string expected = Fresh();
  for (const char* folder : {"Big", "C"}) std::filesystem::remove(Playlist(folder));
  TStopToken stop;
  EntryEvents stopping(static_cast<int>(TKnownTracks::kBatch) + 10, [&] { stop.Request(); });
  Options options;
  options.ExtendedMode = TExtendedMode::emM3u;
  options.FieldOrder = {4, 0, 0, 0, 0};
  RunPerFolder(options, Found(), music.Path(), stopping, stop, {2, cache});
  EXPECT_TRUE(std::filesystem::exists(Playlist("Big")));
  EXPECT_FALSE(std::filesystem::exists(Playlist("C")));
  EXPECT_EQ(Rows(cache, "track_rows"), kBig + 4);  // A, B and Big: C was not read

  // Same lengths: only a run that reads the file sees the new title.
  SwapTitleKeepingTheStamp(Big(kBig - 1), "Now " + Numbered(kBig - 1));
  SwapTitleKeepingTheStamp(Music("C", "1"), "C1 sonX");
  std::filesystem::remove(Playlist("Big"));
  ASSERT_EQ(Run(cache).Error, "");
  std::string read = expected;
  read.replace(read.find("C1 song"), 7, "C1 sonX");
  EXPECT_EQ(All(), read);
  EXPECT_EQ(Rows(cache, "track_rows"), kBig + 6);
}

// Killed just after its first batch of rows was committed, the database is
// whole and holds that batch; the next run reads the rest and writes what a
// run without the cache writes.
TEST_F(TrackCacheBatchTest, ARunKilledBetweenTransactionsLeavesAnIntactDatabase) {
  const std::string expected = Fresh();
  for (const char* folder : {"A", "B", "Big", "C"}) std::filesystem::remove(Playlist(folder));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Rows are committed on a thread of their own: killed once the first
    // batch is, before the next one can be.
    EntryEvents killing(static_cast<int>(TKnownTracks::kBatch) + 10, [&] {
      for (int waited = 0; waited < 2000 && Rows(cache, "track_rows") <= 0; ++waited) {
        ::usleep(5000);
      }
      ::raise(SIGKILL);
    });
    Options options;
    options.ExtendedMode = TExtendedMode::emM3u;
    options.FieldOrder = {4, 0, 0, 0, 0};
    RunPerFolder(options, Found(), music.Path(), killing, TStopToken{}, {2, cache});
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(Rows(cache, "track_rows"), static_cast<int64_t>(TKnownTracks::kBatch));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(cache.c_str(), &db), SQLITE_OK);
  std::string check;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0];
        return 0;
      },
      &check, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(check, "ok");
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(events.CacheNotes, std::vector<std::string>());
  EXPECT_EQ(All(), expected);
  EXPECT_EQ(Rows(cache, "track_rows"), kBig + 6);
}

// A database of an earlier build (a column per value) is Ondrill's: its track
// rows are read again into the new table, its record of written playlists
// kept, and the earlier build can still use the file.
TEST_F(TrackCacheRunTest, ADatabaseOfAnEarlierBuildIsTakenOver) {
  const std::string expected = (Run(""), test::ReadFile(Playlist("A")));
  test::MakeDirs(cacheDir / "ondrill");
  Sql(cache,
      "PRAGMA application_id=1332634738; PRAGMA user_version=1;"
      "CREATE TABLE tracks(path BLOB PRIMARY KEY, size INTEGER, mtime_ns INTEGER, inode INTEGER,"
      " reader INTEGER, artist BLOB, album BLOB, track BLOB, song BLOB, year BLOB, disc BLOB,"
      " duration BLOB, tag_error BLOB) WITHOUT ROWID;"
      "CREATE TABLE playlists(path BLOB PRIMARY KEY, folder BLOB, hash BLOB, time INTEGER)"
      " WITHOUT ROWID;"
      "INSERT INTO tracks(path, song) VALUES(CAST('" +
          Music("A", "1") +
          "' AS BLOB), 'Bogus');"
          "INSERT INTO playlists VALUES(CAST('/lists/x.m3u' AS BLOB), CAST('/music/x' AS BLOB),"
          " CAST('1:0' AS BLOB), 7)");
  std::filesystem::remove(Playlist("A"));
  const TRunReport report = Run(cache);
  EXPECT_EQ(report.Error, "");
  EXPECT_EQ(report.CacheNotes, std::vector<std::string>());
  EXPECT_FALSE(std::filesystem::exists(cache + ".broken"));
  EXPECT_EQ(test::ReadFile(Playlist("A")), expected);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(cache.c_str(), &db), SQLITE_OK);
  std::vector<std::string> seen;
  sqlite3_exec(
      db,
      "SELECT (SELECT user_version FROM pragma_user_version) || ' ' ||"
      " (SELECT count(*) FROM tracks) || ' ' || (SELECT count(*) FROM track_rows) || ' ' ||"
      " (SELECT count(*) FROM playlists WHERE path = CAST('/lists/x.m3u' AS BLOB)) || ' ' ||"
      " (SELECT count(*) FROM sqlite_schema WHERE name = 'playlist_stamps')",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &seen, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(seen, std::vector<std::string>{"1 0 6 1 1"});
}

TEST_F(TrackCacheRunTest, ADamagedOrForeignDatabaseIsMovedAsideOnce) {
  const std::string expected = (Run(""), test::ReadFile(Playlist("A")));
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"garbage", [&] { test::WriteFile(cache, std::string(8192, 'x')); }},
      {"cut",
       [&] {
         Run(cache);
         const std::string bytes = test::ReadFile(cache);
         test::WriteFile(cache, bytes.substr(0, 100));
       }},
      {"foreign",
       [&] { Sql(cache, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')"); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(cacheDir / "ondrill");
    test::MakeDirs(cacheDir / "ondrill");
    make();
    const std::string damaged = test::ReadFile(cache);
    const TRunReport report = Run(cache);
    EXPECT_EQ(report.Error, "");
    ASSERT_EQ(events.CacheNotes.size(), 1u);
    EXPECT_NE(events.CacheNotes[0].find("moved aside to " + cache + ".broken"), std::string::npos)
        << events.CacheNotes[0];
    EXPECT_EQ(report.CacheNotes, events.CacheNotes);
    EXPECT_TRUE(test::ReadFile(cache + ".broken") == damaged);
    EXPECT_EQ(test::ReadFile(Playlist("A")), expected);
    // The new database serves the next run, which has nothing to say.
    Run(cache);
    EXPECT_EQ(events.CacheNotes, std::vector<std::string>());
  }
}

TEST_F(TrackCacheRunTest, ACacheOutOfReachMeansARunWithoutItAndOneNote) {
  const std::string expected = (Run(""), test::ReadFile(Playlist("A")));
  test::WriteFile(cacheDir / "file", "not a folder");
  for (const std::string& database :
       {cacheDir / "file/ondrill/tracks.sqlite", std::string("/proc/self/ondrill/tracks.sqlite")}) {
    SCOPED_TRACE(database);
    std::filesystem::remove(Playlist("A"));
    const TRunReport report = Run(database);
    EXPECT_EQ(report.Error, "");
    ASSERT_EQ(report.CacheNotes.size(), 1u);
    EXPECT_NE(report.CacheNotes[0].find("Running without the track cache"), std::string::npos);
    EXPECT_EQ(test::ReadFile(Playlist("A")), expected);
  }
}

TEST_F(TrackCacheRunTest, AReadOnlyCacheFolderMeansARunWithoutItAndOneNote) {
  const std::string expected = (Run(cache), test::ReadFile(Playlist("A")));
  ::chmod((cacheDir / "ondrill").c_str(), 0555);
  ::chmod(cache.c_str(), 0444);
  if (::access((cacheDir / "ondrill").c_str(), W_OK) == 0) {
    ::chmod((cacheDir / "ondrill").c_str(), 0755);
    GTEST_SKIP() << "this user may write into read-only folders (root)";
  }
  std::filesystem::remove(cacheDir / "ondrill/tracks.sqlite-shm");
  std::filesystem::remove(Playlist("A"));
  const TRunReport report = Run(cache);
  ::chmod((cacheDir / "ondrill").c_str(), 0755);
  EXPECT_EQ(report.Error, "");
  EXPECT_EQ(report.CacheNotes.size(), 1u);
  EXPECT_EQ(test::ReadFile(Playlist("A")), expected);
}

TEST_F(TrackCacheRunTest, RowsOfFilesGoneFromTheSearchedFolderAreRemoved) {
  ASSERT_EQ(Run(cache).Error, "");
  std::filesystem::remove(Music("C", "1"));
  test::WriteFile(music / "C/kept.ogg", "");  // not searched, but there
  Sql(cache, "INSERT INTO track_rows(path) VALUES(CAST('" + music / "C/kept.ogg" + "' AS BLOB))");
  Sql(cache, "INSERT INTO track_rows(path) VALUES(CAST('/elsewhere/x.mp3' AS BLOB))");
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(TrackPaths(cache),
            (std::vector<std::string>{"/elsewhere/x.mp3", Music("A", "1"), Music("A", "2"),
                                      Music("B", "1"), Music("B", "2"), Music("C", "2"),
                                      music / "C/kept.ogg"}));
  // Renamed, and the unsearched file gone: the run serves and stores as
  // many rows as it found files, and the gone ones still go.
  std::filesystem::rename(Music("B", "2"), Music("B", "9"));
  std::filesystem::remove(music / "C/kept.ogg");
  ASSERT_EQ(Run(cache).Error, "");
  EXPECT_EQ(TrackPaths(cache),
            (std::vector<std::string>{"/elsewhere/x.mp3", Music("A", "1"), Music("A", "2"),
                                      Music("B", "1"), Music("B", "9"), Music("C", "2")}));
}

// A stale playlist goes only where a run wrote it and it still holds what the
// run wrote; edited playlists and the user's own stay.
TEST_F(TrackCacheRunTest, PruneRemovesOnlyStalePlaylistsItWroteUnedited) {
  test::TempDir lists;
  for (const bool into : {false, true}) {
    SCOPED_TRACE(into ? "into a directory" : "next to the songs");
    const auto where = [&](Options& o) {
      o.StoreInDirectory = into;
      o.PlaylistDirectory = lists.Path();
    };
    const auto pruning = [&](Options& o) {
      where(o);
      o.Prune = true;
    };
    const auto at = [&](const std::string& folder) {
      return into ? lists / (folder + ".m3u") : Playlist(folder);
    };
    ASSERT_EQ(Run(cache, where).Written.size(), 3u);
    const std::string own = into ? lists / "Mine.m3u" : music / "B/Mine.m3u";
    test::WriteFile(own, "#EXTM3U\r\n");
    // A loses its songs, B loses them and its playlist was edited since.
    for (const char* folder : {"A", "B"}) {
      std::filesystem::remove(Music(folder, "1"));
      std::filesystem::remove(Music(folder, "2"));
    }
    test::WriteFile(at("B"), test::ReadFile(at("B")) + "extra.mp3\r\n");

    EXPECT_EQ(Run(cache, where).Removed, std::vector<std::string>());
    EXPECT_TRUE(std::filesystem::exists(at("A")));
    const TRunReport pruned = Run(cache, pruning);
    EXPECT_EQ(pruned.Error, "");
    EXPECT_EQ(pruned.Removed, std::vector<std::string>{at("A")});
    EXPECT_EQ(events.Sequence.back(), "removed " + at("A"));
    EXPECT_FALSE(std::filesystem::exists(at("A")));
    EXPECT_TRUE(std::filesystem::exists(at("B")));
    EXPECT_TRUE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(at("C")));
    // Without the cache nothing is known of what was written: nothing goes.
    test::WriteFile(at("A"), "#EXTM3U\r\n");
    const TRunReport blind = Run("", pruning);
    EXPECT_EQ(blind.Removed, std::vector<std::string>());
    EXPECT_EQ(blind.CacheNotes.size(), 1u);

    std::filesystem::remove(at("A"));
    std::filesystem::remove(at("B"));
    std::filesystem::remove(own);
    for (const char* folder : {"A", "B"}) {
      test::WriteFile(Music(folder, "1"), Mp3(std::string(folder) + "1 song"));
      test::WriteFile(Music(folder, "2"), Mp3(std::string(folder) + "2 song"));
    }
  }
}

TEST_F(TrackCacheRunTest, PruneRemovesThePlaylistOfAFolderWhoseNameCameToBeShared) {
  test::TempDir lists;
  const auto pruning = [&](Options& o) {
    o.StoreInDirectory = true;
    o.PlaylistDirectory = lists.Path();
    o.Prune = true;
  };
  const auto names = [&] {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(lists.Path())) {
      found.insert(entry.path().filename().string());
    }
    return found;
  };
  ASSERT_EQ(Run(cache, pruning).Error, "");
  EXPECT_EQ(names(), (std::set<std::string>{"A.m3u", "B.m3u", "C.m3u"}));
  // A second folder called C: both are named after their parents, and the
  // playlist under the old name goes.
  test::WriteFile(music / "X/C/1.mp3", Mp3("XC1 song"));
  const std::string parent = std::filesystem::path(music.Path()).filename().string();
  const TRunReport shared = Run(cache, pruning);
  EXPECT_EQ(shared.Removed, std::vector<std::string>{lists / "C.m3u"});
  EXPECT_EQ(names(), (std::set<std::string>{"A.m3u", "B.m3u", parent + " - C.m3u", "X - C.m3u"}));
  // Shared no more: the plain name again, the made ones gone.
  std::filesystem::remove_all(music / "X");
  ASSERT_EQ(Run(cache, pruning).Error, "");
  EXPECT_EQ(names(), (std::set<std::string>{"A.m3u", "B.m3u", "C.m3u"}));
  // Another form beside them takes nothing of theirs away, and back again.
  const auto pls = [&](Options& o) {
    pruning(o);
    o.ExtendedMode = TExtendedMode::emPls;
  };
  EXPECT_EQ(Run(cache, pls).Removed, std::vector<std::string>());
  EXPECT_EQ(Run(cache, pruning).Removed, std::vector<std::string>());
  EXPECT_EQ(names(), (std::set<std::string>{"A.m3u", "B.m3u", "C.m3u", "A.pls", "B.pls", "C.pls"}));
}

// A playlist that moved with its renamed folder names songs no longer there:
// a pruning run removes it, found by its bytes wherever the folder went,
// before the folder's own is written. One edited since, a copy whose original
// is still where it was written, and another form's are the user's.
TEST_F(TrackCacheRunTest, PruneRemovesThePlaylistThatMovedWithItsFolder) {
  namespace fs = std::filesystem;
  const auto pruning = [](Options& o) { o.Prune = true; };
  ASSERT_EQ(Run(cache).Written.size(), 3u);
  test::WriteFile(music / "C/C.pls", "[playlist]\r\n");
  fs::rename(music / "A", music / "A1");
  fs::rename(music / "A1", music / "A2");  // renamed twice
  fs::rename(music / "B", music / "B2");
  test::WriteFile(music / "B2/B.m3u", test::ReadFile(music / "B2/B.m3u") + "edited.mp3\r\n");
  fs::copy_file(Playlist("C"), music / "A2/C.m3u");

  const TRunReport pruned = Run(cache, pruning);
  ASSERT_EQ(pruned.Error, "");
  EXPECT_EQ(pruned.Removed, std::vector<std::string>{music / "A2/A.m3u"});
  const auto at = [&](const std::string& event) {
    return std::find(events.Sequence.begin(), events.Sequence.end(), event);
  };
  EXPECT_LT(at("removed " + music / "A2/A.m3u"), at("written " + music / "A2/A2.m3u"));
  EXPECT_EQ(Names(music / "A2"), (std::set<std::string>{"1.mp3", "2.mp3", "A2.m3u", "C.m3u"}));
  EXPECT_EQ(Names(music / "B2"), (std::set<std::string>{"1.mp3", "2.mp3", "B.m3u", "B2.m3u"}));
  EXPECT_EQ(Names(music / "C"), (std::set<std::string>{"1.mp3", "2.mp3", "C.m3u", "C.pls"}));
  fs::remove(music / "A2/C.m3u");
  fs::remove(music / "B2/B.m3u");

  // Two names swapped and a folder moved under another; a run that does not
  // prune leaves what moved but keeps track of it, and the next that does
  // leaves what a first run over the same songs writes.
  fs::rename(music / "A2", music / "swap");
  fs::rename(music / "C", music / "A2");
  fs::rename(music / "swap", music / "C");
  fs::rename(music / "B2", music / "C/B2");
  ASSERT_EQ(Run(cache).Removed, std::vector<std::string>());
  EXPECT_EQ(Names(music / "A2"),
            (std::set<std::string>{"1.mp3", "2.mp3", "A2.m3u", "C.m3u", "C.pls"}));
  const TRunReport swapped = Run(cache, pruning);
  ASSERT_EQ(swapped.Error, "");
  EXPECT_EQ(swapped.Removed, (std::vector<std::string>{music / "A2/C.m3u", music / "C/A2.m3u"}));
  EXPECT_EQ(Names(music / "A2"), (std::set<std::string>{"1.mp3", "2.mp3", "A2.m3u", "C.pls"}));
  EXPECT_EQ(Names(music / "C"), (std::set<std::string>{"1.mp3", "2.mp3", "B2", "C.m3u"}));
  EXPECT_EQ(Names(music / "C/B2"), (std::set<std::string>{"1.mp3", "2.mp3", "B2.m3u"}));
}

}  // namespace
}  // namespace ondrill
