/*
 * Runs whole playlist jobs over real files in a temporary directory and compares the bytes read
 * back with what is expected. RunPerFolder writes one playlist per folder and RunConsolidated one
 * for the whole list. The report is gathered through test::RecordingEvents. The fixtures write
 * tagged MP3, Ogg and untagged files, fill a TFileList of listed and found paths, and set Options
 * before each run. test::ReplaceFileCalls makes renames fail so the tests can show how refused
 * names, full media and blocked targets are reported. The name helpers are checked directly, and a
 * second fixture pushes line breaks through tags and paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/directory.h"
#include "platform/error.h"
#include "playlist/playlist_names.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/replace_file_calls.h"
#include "support/run_reports.h"
#include "support/temp_dir.h"
#include "support/tmpfs_mount.h"
#include "tagged_files.h"

namespace ondrill {
namespace {

using test::Crlf;

// Five songs under Pop and Rock. b.wma is empty and a.ogg has Vorbis comments. 01.mp3 has an
// ID3v2.3 tag, 02.mp3 only an ID3v1 tag at its end, and 03.mp3 no tag at all.
class PlaylistRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory is saved so TearDown can check that the run left it alone.
    before_ = GetCurrentDir();
    root = dir.Path();
    test::WriteFile(root + test::HostPath("/Pop/b.wma"), "");
    test::OggSpec ogg;
    // Comment keys are read in any case, and TRACKNUMBER "3/12" shows up as track "3" in titles.
    ogg.Comments = {"TITLE=Ogg Song", "artist=Ogg Artist", "Album=Ogg Album", "DATE=2001",
                    "TRACKNUMBER=3/12"};
    // With this granule the playlists list the Ogg with length 10.
    ogg.Granule = 441000;
    test::WriteFile(root + test::HostPath("/Pop/a.ogg"), test::OggFile(ogg));
    // TPE1 "AC/DC" shows up as "AC" in titles, which is the text before the slash, and TRCK "1"
    // shows up as "01".
    test::WriteFile(root + test::HostPath("/Rock/01.mp3"), test::Id3v23({{"TPE1", "AC/DC"},
                                                                         {"TALB", "Back"},
                                                                         {"TIT2", "Hells Bells"},
                                                                         {"TRCK", "1"},
                                                                         {"TYER", "1980"}}) +
                                                               test::Audio());
    test::WriteFile(root + test::HostPath("/Rock/02.mp3"),
                    test::Audio() + test::Id3v1("V1 Song", "V1 Artist", "V1 Album", "1999"));
    test::WriteFile(root + test::HostPath("/Rock/03.mp3"), test::Audio());
    for (const char* name :
         {"/Pop/b.wma", "/Pop/a.ogg", "/Rock/01.mp3", "/Rock/02.mp3", "/Rock/03.mp3"}) {
      // Each entry pairs the listed path, which is written into the playlist, with the found path,
      // which is opened for tags. Here both are the same.
      list.push_back({root + test::HostPath(name), root + test::HostPath(name)});
    }
    scanRoot = root;
    // All five fields, in the order artist, album, track, song, year.
    options.FieldOrder = {1, 2, 3, 4, 5};
  }
  // No run changes the working directory.
  void TearDown() override { EXPECT_EQ(GetCurrentDir(), before_); }

  TRunReport PerFolder() {
    // When PerFolderRunAllowed returns false, the run is skipped and the report is empty. It can
    // also throw OndrillError, which StoreInDirectoryWithAndWithoutTrailingSeparator relies on.
    if (!PerFolderRunAllowed(options, scanRoot)) return {};
    return test::Collected(
        events, [&](TEngineEvents& e) { RunPerFolder(options, list, scanRoot, e, stop); });
  }
  TRunReport Consolidated(const std::string& name) {
    options.Consolidated = true;
    // A relative name is placed under scanRoot, and an absolute one where it points.
    options.ConsolidatedFileName = name;
    return test::Collected(
        events, [&](TEngineEvents& e) { RunConsolidated(options, list, scanRoot, e, stop); });
  }

  test::TempDir dir;
  std::string root;
  Options options;
  std::string scanRoot;
  TFileList list;
  test::RecordingEvents events;
  TStopToken stop;

 private:
  std::string before_;
};

// The default settings give CRLF lines and full paths, with playlists written in list order, Pop
// before Rock. The empty .wma gets empty fields and duration 0, but no tag error. The untagged
// 03.mp3 gets the "(no ...)" placeholders, and ID3v1 and untagged files show track "00".
TEST_F(PlaylistRunsTest, PerFolderExtendedM3uWithEveryKindOfFile) {
  options.ExtendedMode = TExtendedMode::emM3u;
  const TRunReport report = PerFolder();
  EXPECT_EQ(report.Written, (std::vector<std::string>{root + test::HostPath("/Pop/Pop.m3u"),
                                                      root + test::HostPath("/Rock/Rock.m3u")}));
  EXPECT_TRUE(report.TagErrors.empty());
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/Pop/Pop.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:0, -  -  -  - ", root + test::HostPath("/Pop/b.wma"),
                  "#EXTINF:10,Ogg Artist - Ogg Album - 3 - Ogg Song - 2001",
                  root + test::HostPath("/Pop/a.ogg")}));
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/Rock/Rock.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:3,AC - Back - 01 - Hells Bells - 1980",
                  root + test::HostPath("/Rock/01.mp3"),
                  "#EXTINF:3,V1 Artist - V1 Album - 00 - V1 Song - 1999",
                  root + test::HostPath("/Rock/02.mp3"),
                  "#EXTINF:3,(no artist) - (no album) - 00 - (no song title) - (no year)",
                  root + test::HostPath("/Rock/03.mp3")}));
}

// pmRemove writes bare file names, and a PLS title is the song alone. So the .wma's Title1 is
// empty, while the untagged MP3 gets "(no song title)".
TEST_F(PlaylistRunsTest, PerFolderPlsWithBareNamesNumbersEachFileFromOne) {
  options.ExtendedMode = TExtendedMode::emPls;
  options.PathMode = TPathMode::pmRemove;
  PerFolder();
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/Pop/Pop.pls")),
            Crlf({"[playlist]", "File1=b.wma", "Title1=", "Length1=0", "File2=a.ogg",
                  "Title2=Ogg Song", "Length2=10", "NumberOfEntries=2", "Version=2"}));
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/Rock/Rock.pls")),
            Crlf({"[playlist]", "File1=01.mp3", "Title1=Hells Bells", "Length1=3", "File2=02.mp3",
                  "Title2=V1 Song", "Length2=3", "File3=03.mp3", "Title3=(no song title)",
                  "Length3=3", "NumberOfEntries=3", "Version=2"}));
}

// The consolidated run writes its own placeholder texts, such as "(no songname)", and
// events.Written holds the name with the form's extension added.
TEST_F(PlaylistRunsTest, ConsolidatedFormsAndTheirPlaceholders) {
  options.ExtendedMode = TExtendedMode::emPls;
  const TRunReport report = Consolidated("all");
  EXPECT_EQ(events.Written.back(), "all.pls");
  const std::string pls = test::ReadFile(root + test::HostPath("/all.pls"));
  EXPECT_NE(pls.find("\r\nFile5=" + root + test::HostPath("/Rock/03.mp3") +
                     "\r\nTitle5=(no songname)\r\nLength5=3\r\nNumberOfEntries=5\r\nVersion=2\r\n"),
            std::string::npos)
      << pls;
  // 18 lines: the header, then File, Title and Length for each of the five entries, then
  // NumberOfEntries and Version.
  EXPECT_EQ(report.Lines.size(), 1u + 5 * 3 + 2);

  options.ExtendedMode = TExtendedMode::emM3u;
  // Album then song. The .wma's empty fields leave just " - ".
  options.FieldOrder = {2, 4, 0, 0, 0};
  Consolidated("all");
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/all.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:0, - ", root + test::HostPath("/Pop/b.wma"),
                  "#EXTINF:10,Ogg Album - Ogg Song", root + test::HostPath("/Pop/a.ogg"),
                  "#EXTINF:3,Back - Hells Bells", root + test::HostPath("/Rock/01.mp3"),
                  "#EXTINF:3,V1 Album - V1 Song", root + test::HostPath("/Rock/02.mp3"),
                  "#EXTINF:3,(not album) - (no songname)", root + test::HostPath("/Rock/03.mp3")}));

  options.ExtendedMode = TExtendedMode::emNone;
  // Each path from the root of its medium: the drive letter cut on Windows,
  // the mount point on Linux (none on the root file system).
  options.PathMode = TPathMode::pmCut;
  Consolidated("cut.m3u");
#ifdef _WIN32
  const std::string medium = root.substr(2);
#else
  const std::string mount = MountPointOf(root);
  // A mount point of "/" is one character long, which is why a size above 1 decides whether
  // anything is cut.
  const std::string medium = mount.size() > 1 ? root.substr(mount.size()) : root;
#endif
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/cut.m3u")),
            Crlf({medium + test::HostPath("/Pop/b.wma"), medium + test::HostPath("/Pop/a.ogg"),
                  medium + test::HostPath("/Rock/01.mp3"), medium + test::HostPath("/Rock/02.mp3"),
                  medium + test::HostPath("/Rock/03.mp3")}));

  options.PathMode = TPathMode::pmRemove;
  Consolidated("plain.m3u");
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/plain.m3u")),
            Crlf({"b.wma", "a.ogg", "01.mp3", "02.mp3", "03.mp3"}));
}

// An empty name gives just the extension, and surrounding quotes are removed. A name that already
// ends in the form's extension, in any case, is kept as it is, and with emNone "mix.m3u.txt" is
// kept too. In the extended forms, a name ending in the other form's extension gets the form's own
// extension added after it.
TEST_F(PlaylistRunsTest, ConsolidatedNameRules) {
  const struct {
    TExtendedMode form;
    const char* name;
    const char* written;
  } cases[] = {
      {TExtendedMode::emNone, "", ".m3u"},
      {TExtendedMode::emNone, "\"my list\"", "my list.m3u"},
      {TExtendedMode::emNone, "LIST.M3U", "LIST.M3U"},
      {TExtendedMode::emNone, "mix.m3u.txt", "mix.m3u.txt"},
      {TExtendedMode::emM3u, "Playlist.pls", "Playlist.pls.m3u"},
      {TExtendedMode::emPls, "x.PLS", "x.PLS"},
      {TExtendedMode::emPls, "x.m3u", "x.m3u.pls"},
  };
  // One file is enough for each name case: list[0] is the empty .wma.
  list = TFileList{list[0]};
  for (const auto& c : cases) {
    options.ExtendedMode = c.form;
    Consolidated(c.name);
    EXPECT_EQ(events.Written.back(), c.written);
    EXPECT_TRUE(DirectoryExists(root) &&
                !test::ReadFile(root + test::HostPath("/") + c.written).empty())
        << c.name;
  }
  // An absolute name goes where it says.
  test::MakeDirs(root + test::HostPath("/elsewhere"));
  options.ExtendedMode = TExtendedMode::emNone;
  // An absolute name with no extension gets .m3u added in its own directory.
  Consolidated(root + test::HostPath("/elsewhere/x"));
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/elsewhere/x.m3u")),
            Crlf({root + test::HostPath("/Pop/b.wma")}));
}

// With no files the consolidated run writes nothing and reports no step. The per-folder run
// reports no folder-pass step at all, only the single entries step of 0 of 0.
TEST_F(PlaylistRunsTest, EmptyListsWriteNothing) {
  list.clear();
  Consolidated("none");
  EXPECT_FALSE(DirectoryExists(root + test::HostPath("/none.m3u")));
  EXPECT_TRUE(events.Written.empty() && events.Steps.empty());
  const TRunReport report = PerFolder();
  EXPECT_TRUE(report.Written.empty());
  // The second pass begins and ends at once.
  EXPECT_EQ(events.Steps,
            (std::vector<test::RecordingEvents::Progress>{{TRunPhase::rpEntries, 0, 0, ""}}));
}

// Playlists follow the order in which each folder first appears. The folder pass reports 0 of 9
// through 8 of 9, one step per file, before the entries pass starts at 0 of 9. The last step, 9 of
// 9, carries the full 28-character folder name.
TEST_F(PlaylistRunsTest, APlaylistHoldsOneFolderAndTheProgressBarsFollow) {
  const auto at = [this](const std::string& name) { return root + test::HostPath(name); };
  list = {{at("/Rock/1.mp3"), at("/Rock/1.mp3")},
          {at("/Rock/2.mp3"), at("/Rock/2.mp3")},
          {at("/Rock/3.mp3"), at("/Rock/3.mp3")},
          {at("/Pop/4.mp3"), at("/Pop/4.mp3")},
          {at("/Pop/5.mp3"), at("/Pop/5.mp3")},
          {at("/A/Disc/6.mp3"), at("/A/Disc/6.mp3")},
          {at("/B/Disc/7.mp3"), at("/B/Disc/7.mp3")},
          {at("/rock/8.mp3"), at("/rock/8.mp3")},
          {at("/") + std::string(28, 'x') + test::HostPath("/9.mp3"),
           at("/") + std::string(28, 'x') + test::HostPath("/9.mp3")}};
  // The songs themselves are never created. Only the folders that playlists are written into are
  // made, and Rock and Pop already exist from SetUp.
  for (const char* d : {"/A/Disc", "/B/Disc", "/rock", "/xxxxxxxxxxxxxxxxxxxxxxxxxxxx"}) {
    test::MakeDirs(at(d));
  }
  const TRunReport report = PerFolder();
  EXPECT_EQ(report.Written, (std::vector<std::string>{
                                at("/Rock/Rock.m3u"), at("/Pop/Pop.m3u"), at("/A/Disc/Disc.m3u"),
                                at("/B/Disc/Disc.m3u"), at("/rock/rock.m3u"),
                                at("/") + std::string(28, 'x') + test::HostPath("/") +
                                    std::string(28, 'x') + ".m3u"}));
#ifdef _WIN32
  // Rock and rock are one folder where names ignore case: rock.m3u replaced Rock.m3u.
  EXPECT_EQ(test::ReadFile(at("/Rock/Rock.m3u")), Crlf({at("/rock/8.mp3")}));
#else
  // Where names keep their case, Rock and rock are separate folders, so Rock.m3u keeps its three
  // songs.
  EXPECT_EQ(test::ReadFile(at("/Rock/Rock.m3u")),
            Crlf({at("/Rock/1.mp3"), at("/Rock/2.mp3"), at("/Rock/3.mp3")}));
#endif
  // Two folders of one name, one after the other: each keeps its own songs.
  EXPECT_EQ(test::ReadFile(at("/A/Disc/Disc.m3u")), Crlf({at("/A/Disc/6.mp3")}));
  EXPECT_EQ(test::ReadFile(at("/B/Disc/Disc.m3u")), Crlf({at("/B/Disc/7.mp3")}));
  EXPECT_EQ(events.Steps[8], (test::RecordingEvents::Progress{TRunPhase::rpFolders, 8, 9, ""}));
  EXPECT_EQ(events.Steps[9], (test::RecordingEvents::Progress{TRunPhase::rpEntries, 0, 9, ""}));
  EXPECT_EQ(events.Steps.back(),
            (test::RecordingEvents::Progress{TRunPhase::rpEntries, 9, 9, std::string(28, 'x')}));
}

// With StoreInDirectory every playlist lands in /lists, so the names must not clash. /A/Disc
// becomes "A - Disc", which the real folder "/Z/A - Disc" also claims, so it gets "(2)". /C/A/Disc
// gives "A - Disc" again and gets "(3)".
TEST_F(PlaylistRunsTest, FoldersSharingANameGetUniquePlaylistsInADirectory) {
  const auto at = [this](const std::string& name) { return root + test::HostPath(name); };
  const std::vector<std::string> songs = {"/A/Disc/1.mp3", "/B/Disc/2.mp3",     "/C/A/Disc/3.mp3",
                                          "/Pop/4.mp3",    "/Z/A - Disc/5.mp3", "/Z/Pop Two/6.mp3"};
  list.clear();
  for (const auto& song : songs) list.push_back({at(song), at(song)});
  test::MakeDirs(at("/lists"));
  options.StoreInDirectory = true;
  options.PlaylistDirectory = at("/lists");
  const TRunReport report = PerFolder();
  // "A - Disc" and "Pop" are no other folder's names and stay; the shared "Disc"
  // takes its parent's name, and a name still taken a number in walk order.
  const std::vector<std::string> names = {"A - Disc (2)", "B - Disc", "A - Disc (3)",
                                          "Pop",          "A - Disc", "Pop Two"};
  // ASSERT stops the test before the loop could index past the end of Written.
  ASSERT_EQ(report.Written.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(report.Written[i], at("/lists/") + names[i] + ".m3u");
    EXPECT_EQ(test::ReadFile(report.Written[i]), Crlf({at(songs[i])})) << names[i];
  }
}

// Each of "*:<>?\| and each control byte, DEL included, becomes "_". Trailing dots and spaces are
// trimmed, and a name trimmed to nothing becomes "_". Non-ASCII bytes are kept.
TEST(PlaylistNames, MediumSafeNamesReplaceWhatFatAndExfatRefuse) {
  const std::pair<std::string, std::string> cases[] = {
      {"AC:DC", "AC_DC"},
      {"Rock", "Rock"},
      {"a\"b*c<d>e?f\\g|h", "a_b_c_d_e_f_g_h"},
      {"tab\there\x7F", "tab_here_"},
      {"Vol. 2. ", "Vol. 2"},
      {"...", "_"},
      {"Caf\xC3\xA9 ", "Caf\xC3\xA9"},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(MediumSafeName(name), safe) << name;
}

#ifndef _WIN32
// A medium that refuses names with the characters FAT refuses, at the rename,
// as Linux's own FAT drivers do.
int FatRename(const char* from, const char* to) {
  // Only the last component of the target is checked, because the refusal is about the new file's
  // name.
  const std::string name = std::filesystem::path(to).filename().string();
  if (name.find_first_of("\"*:<>?\\|") != std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  return ::rename(from, to);
}

// "AC:DC" is refused, so "AC_DC" is tried. The first folder already holds it, and the last folder
// holds "AC_DC (2)", so the result is "AC_DC (3)". "What? Live." has "?" replaced and its trailing
// dot trimmed, giving "What_ Live", which replaces the stale file already there.
TEST_F(PlaylistRunsTest, ANameTheMediumRefusesIsWrittenWithThoseCharactersReplaced) {
  const auto at = [this](const std::string& name) { return root + name; };
  // "AC_DC" is taken both before and after the refused name.
  const std::vector<std::string> songs = {"/AC_DC/1.mp3", "/AC:DC/2.mp3", "/Rock/3.mp3",
                                          "/What? Live./4.mp3", "/x/AC_DC (2)/5.mp3"};
  list.clear();
  for (const auto& song : songs) list.push_back({at(song), at(song)});
  test::WriteFile(at("/lists/What_ Live.m3u"), "old\r\n");
  options.StoreInDirectory = true;
  options.PlaylistDirectory = at("/lists");
  const TRunReport report = [&] {
    // The replaced calls last only while fat is alive inside this lambda, so the checks that
    // follow use the real file calls.
    test::ReplaceFileCalls fat({nullptr, FatRename});
    return PerFolder();
  }();
  EXPECT_EQ(report.Error, "");
  const std::vector<std::string> names = {"AC_DC", "AC_DC (3)", "Rock", "What_ Live", "AC_DC (2)"};
  ASSERT_EQ(report.Written.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(report.Written[i], at("/lists/") + names[i] + ".m3u");
    EXPECT_EQ(test::ReadFile(report.Written[i]), Crlf({at(songs[i])})) << names[i];
  }
  EXPECT_EQ(report.Renamed, (std::vector<std::string>{
                                at("/lists/AC:DC.m3u") + " written as AC_DC (3).m3u",
                                at("/lists/What? Live..m3u") + " written as What_ Live.m3u"}));
  EXPECT_EQ(events.Renamed, (std::vector<std::string>{
                                at("/lists/AC:DC.m3u -> ") + at("/lists/AC_DC (3).m3u"),
                                at("/lists/What? Live..m3u -> ") + at("/lists/What_ Live.m3u")}));
  std::vector<std::string> inLists;
  for (const auto& entry : std::filesystem::directory_iterator(at("/lists"))) {
    inLists.push_back(entry.path().filename().string());
  }
  // Every playlist reaches its name by rename, so a leftover would show up here as an extra entry.
  EXPECT_EQ(inLists.size(), names.size());  // no temporary file left
  // Again: every playlist, the renamed ones too, already holds its bytes.
  const TRunReport again = [&] {
    test::ReplaceFileCalls fat({nullptr, FatRename});
    return PerFolder();
  }();
  // The second run finds every playlist already holding its bytes. Renamed is still reported,
  // because the refused names are mapped again.
  EXPECT_EQ(again.Unchanged, report.Written);
  EXPECT_EQ(again.Renamed, report.Renamed);

  // A name the medium takes is never changed: it could not be written, and
  // the old file stays (over a playlist that differs: one that holds the
  // bytes already is left alone).
  list = {{at("/Rock/3.mp3"), at("/Rock/3.mp3")}};
  test::WriteFile(at("/lists/Rock.m3u"), "old\r\n");
  const TRunReport refused = [&] {
    // Every rename fails with EINVAL. "Rock" holds no refused character, so no safe name is tried,
    // and the failure goes to Failed rather than Error.
    test::ReplaceFileCalls none({nullptr, [](const char*, const char*) {
                                   errno = EINVAL;
                                   return -1;
                                 }});
    return PerFolder();
  }();
  EXPECT_EQ(refused.Error, "");
  EXPECT_EQ(refused.Failed,
            std::vector<std::string>{"Cannot create file \"" + at("/lists/Rock.m3u") + "\". " +
                                     std::strerror(EINVAL)});
  EXPECT_EQ(test::ReadFile(at("/lists/Rock.m3u")), "old\r\n");
}
#endif

// Pairs are (folder name, parent name). On Windows, "Rock" and "rock" clash and each takes its
// parent as a prefix. The two "Disc" entries have empty parents, so the second one gets "(2)".
TEST(PlaylistNames, NamesCompareAsTheHostsFileNamesDo) {
  const std::vector<std::string> names =
      UniquePlaylistNames({{"Rock", "A"}, {"rock", "B"}, {"Disc", ""}, {"Disc", ""}});
#ifdef _WIN32
  EXPECT_EQ(names, (std::vector<std::string>{"A - Rock", "B - rock", "Disc", "Disc (2)"}));
#else
  EXPECT_EQ(names, (std::vector<std::string>{"Rock", "rock", "Disc", "Disc (2)"}));
#endif
}

// One folder-pass step before the single file, then entries from 0 of 1 to 1 of 1 with the folder
// name "Pop".
TEST_F(PlaylistRunsTest, OneFileReportsBothPasses) {
  list = TFileList{list[0]};
  PerFolder();
  EXPECT_EQ(events.Steps,
            (std::vector<test::RecordingEvents::Progress>{{TRunPhase::rpFolders, 0, 1, ""},
                                                          {TRunPhase::rpEntries, 0, 1, ""},
                                                          {TRunPhase::rpEntries, 1, 1, "Pop"}}));
  EXPECT_EQ(events.Written, std::vector<std::string>{root + test::HostPath("/Pop/Pop.m3u")});
}

TEST_F(PlaylistRunsTest, StoreInDirectoryWithAndWithoutTrailingSeparator) {
  test::MakeDirs(root + test::HostPath("/lists"));
  options.StoreInDirectory = true;
  // An absolute path, the same path with a trailing separator, and a relative name are all tried.
  // The relative "lists" is resolved under scanRoot, since the playlists are read back from
  // root/lists, and Written keeps each text as it was given.
  for (const std::string& target :
       {root + test::HostPath("/lists"), root + test::HostPath("/lists/"), std::string("lists")}) {
    options.PlaylistDirectory = target;
    const TRunReport report = PerFolder();
    EXPECT_EQ(report.Written, (std::vector<std::string>{target + test::HostPath("/Pop.m3u"),
                                                        target + test::HostPath("/Rock.m3u")}));
    EXPECT_EQ(test::ReadFile(root + test::HostPath("/lists/Rock.m3u")),
              Crlf({root + test::HostPath("/Rock/01.mp3"), root + test::HostPath("/Rock/02.mp3"),
                    root + test::HostPath("/Rock/03.mp3")}));
  }
  // An empty directory makes the run refuse quietly, while a missing directory throws.
  options.PlaylistDirectory = "";
  EXPECT_FALSE(PerFolderRunAllowed(options, scanRoot));
  options.PlaylistDirectory = root + test::HostPath("/missing");
  // FAIL is reached only if no exception is thrown.
  try {
    PerFolderRunAllowed(options, scanRoot);
    FAIL();
  } catch (const OndrillError& e) {
    // The message names the directory it checked.
    EXPECT_EQ(std::string(e.what()),
              "Error, Check Directory Name: " + root + test::HostPath("/missing"));
  }
}

// A playlist that cannot be written is named with why, and the folders after
// it still get theirs; nothing of it is left half written.
TEST_F(PlaylistRunsTest, AnUnwritablePlaylistIsReportedAndTheRunGoesOn) {
  // The write fails only for Pop. Its message goes to PlaylistFailures, not Failures, and Rock is
  // still written.
  test::MakeDirs(root + test::HostPath("/Pop/Pop.m3u"));  // a folder where the playlist should go
  const TRunReport report = PerFolder();
  EXPECT_EQ(report.Error, "");
  ASSERT_EQ(report.Failed.size(), 1u);
  EXPECT_EQ(report.Failed[0].rfind(
                "Cannot create file \"" + root + test::HostPath("/Pop/Pop.m3u\". "), 0),
            0u)
      << report.Failed[0];
  EXPECT_EQ(events.PlaylistFailures, report.Failed);
  EXPECT_TRUE(events.Failures.empty());
  EXPECT_EQ(report.Written, std::vector<std::string>{root + test::HostPath("/Rock/Rock.m3u")});
  // Three entries means no temporary file was left beside the songs.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + test::HostPath("/Pop")),
                          std::filesystem::directory_iterator()),
            3);  // the two songs and the folder in the playlist's way
#ifndef _WIN32
  // A folder removed while the run goes on (on Windows, a folder with a file
  // open cannot be): its playlist cannot be made, and that is said; the run
  // does not fail for it.
  std::filesystem::remove(root + test::HostPath("/Pop/Pop.m3u"));
  // Events are reset so Written is empty until Pop.m3u is written. From then on, OnIdle deletes
  // Rock before its playlist is made.
  events = {};
  events.OnIdle = [&] {
    if (!events.Written.empty()) std::filesystem::remove_all(root + test::HostPath("/Rock"));
  };
  const TRunReport removed = PerFolder();
  events.OnIdle = {};
  EXPECT_EQ(removed.Error, "");
  EXPECT_EQ(removed.Written, std::vector<std::string>{root + test::HostPath("/Pop/Pop.m3u")});
  ASSERT_EQ(removed.Failed.size(), 1u);
  EXPECT_EQ(removed.Failed[0].rfind(
                "Cannot create file \"" + root + test::HostPath("/Rock/Rock.m3u\". "), 0),
            0u)
      << removed.Failed[0];
  // A full medium fails every playlist after this one too: the run ends there.
  std::filesystem::remove(root + test::HostPath("/Pop/Pop.m3u"));
  // remove_all above deleted Rock's songs, so they are written again before the next run.
  for (const char* song : {"/Rock/01.mp3", "/Rock/02.mp3", "/Rock/03.mp3"}) {
    test::WriteFile(root + test::HostPath(song), test::Audio());
  }
  const TRunReport full = [&] {
    // ENOSPC on every rename ends the run at Pop, the first playlist. Error holds the message,
    // Failed stays empty, and Rock.m3u is never written, unlike the EINVAL case that went on.
    test::ReplaceFileCalls none({nullptr, [](const char*, const char*) {
                                   errno = ENOSPC;
                                   return -1;
                                 }});
    return PerFolder();
  }();
  EXPECT_EQ(
      full.Error.rfind("Cannot create file \"" + root + test::HostPath("/Pop/Pop.m3u\". "), 0), 0u)
      << full.Error;
  EXPECT_TRUE(full.Failed.empty());
  EXPECT_FALSE(std::filesystem::exists(root + test::HostPath("/Rock/Rock.m3u")));
#endif

  events.Written.clear();
  // A consolidated target in a missing directory fails the whole run, and nothing is reported as
  // written.
  EXPECT_NE(Consolidated(root + test::HostPath("/nowhere/x.m3u")).Error, "");
  EXPECT_TRUE(events.Written.empty());
  // A searched folder gone since: the playlist in it cannot be made.
  scanRoot = root + test::HostPath("/gone");
  EXPECT_EQ(Consolidated("x").Error.rfind("Cannot create file \"x.m3u\". ", 0), 0u);
}

#ifndef _WIN32
// A medium that fills up ends the run at the playlist that met it: those
// written before are whole, none is left half written, and why is said.
TEST(PlaylistRunsFullMedium, AFullMediumEndsTheRunAfterWholePlaylists) {
  test::TempDir dir;
  const std::string medium = dir / "medium";
  const test::TmpfsMount mount(medium);
  // Mounting needs privileges, so the test is skipped rather than failed where the mount cannot be
  // made.
  if (!mount.Mounted()) GTEST_SKIP() << "no file system can be mounted here (needs root)";
  TFileList list;
  // Each playlist takes a page of the 1 MiB medium: far more than it holds.
  for (int i = 0; i < 400; ++i) {
    const std::string song = medium + "/" + std::to_string(1000 + i) + "/a.mp3";
    test::WriteFile(song, "");
    list.push_back({song, song});
  }
  test::RecordingEvents events;
  const TRunReport report = test::Collected(
      events, [&](TEngineEvents& e) { RunPerFolder(Options{}, list, medium, e, TStopToken{}); });
  EXPECT_NE(report.Error.find(std::strerror(ENOSPC)), std::string::npos) << report.Error;
  EXPECT_TRUE(report.Failed.empty());
  ASSERT_GT(report.Written.size(), 0u);
  ASSERT_LT(report.Written.size(), list.size());
  size_t playlists = 0;
  // Every non-MP3 regular file must be a complete .m3u holding just its folder's song line, and
  // their count must equal Written.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(medium)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".mp3") continue;
    ++playlists;
    const std::string bytes = test::ReadFile(entry.path().string());
    EXPECT_EQ(entry.path().extension(), ".m3u") << entry.path();  // no temporary file left
    EXPECT_EQ(bytes, entry.path().parent_path().string() + "/a.mp3\r\n");
  }
  EXPECT_EQ(playlists, report.Written.size());
}
#endif

// A tag read error is recorded in TagErrors, and the ID3v1 tag at the end supplies the title
// instead. The deleted 03.mp3 is reported as "Cannot open file" but still listed, with
// placeholders and duration 0.
TEST_F(PlaylistRunsTest, DamagedTagsAndVanishedFilesDoNotSinkTheRun) {
  options.ExtendedMode = TExtendedMode::emM3u;
  // Its tag declares more bytes than the file holds; an ID3v1 tag is at the end.
  test::WriteFile(
      root + test::HostPath("/Rock/01.mp3"),
      test::Id3v2Tag(100000, 20) + test::Audio() + test::Id3v1("Fallback", "Band", "Disc", "2002"));
  ::unlink((root + test::HostPath("/Rock/03.mp3")).c_str());
  const TRunReport report = PerFolder();
  EXPECT_EQ(report.TagErrors,
            (std::vector<std::string>{root + test::HostPath("/Rock/01.mp3: Stream read error"),
                                      root + test::HostPath("/Rock/03.mp3: Cannot open file ") +
                                          root + test::HostPath("/Rock/03.mp3")}));
  const std::string rock = test::ReadFile(root + test::HostPath("/Rock/Rock.m3u"));
  EXPECT_NE(rock.find("#EXTINF:3,Band - Disc - 00 - Fallback - 2002\r\n"), std::string::npos)
      << rock;
  EXPECT_NE(rock.find("#EXTINF:0,(no artist) - (no album) - 00 - (no song title) - (no year)\r\n" +
                      root + test::HostPath("/Rock/03.mp3\r\n")),
            std::string::npos)
      << rock;
}

// UP.MP3 is read as MP3 despite the uppercase extension. The listed "Hells.mp3" is the path
// written, while its tags come from the found 01.mp3. The Ogg's playlist is named after its
// folder, hence "x.mp3.m3u".
TEST_F(PlaylistRunsTest, TheFileExtensionInAnyCasePicksTheReadersAndTheFoundPathIsOpened) {
  options.ExtendedMode = TExtendedMode::emM3u;
  test::WriteFile(root + test::HostPath("/Rock/UP.MP3"),
                  test::Id3v23({{"TIT2", "Loud"}}) + test::Audio());
  // An Ogg file in a folder whose name ends like an MP3 file keeps its Ogg values.
  test::MakeDirs(root + test::HostPath("/x.mp3"));
  const std::string ogg = root + test::HostPath("/x.mp3/a.ogg");
  ASSERT_EQ(::rename((root + test::HostPath("/Pop/a.ogg")).c_str(), ogg.c_str()), 0);
  list = {{root + test::HostPath("/Rock/UP.MP3"), root + test::HostPath("/Rock/UP.MP3")},
          // Proper-cased listed text of a file found under another spelling.
          {root + test::HostPath("/Rock/Hells.mp3"), root + test::HostPath("/Rock/01.mp3")},
          {ogg, ogg}};
  PerFolder();
  EXPECT_EQ(
      test::ReadFile(root + test::HostPath("/Rock/Rock.m3u")),
      Crlf({"#EXTM3U", "#EXTINF:3,(no artist) - (no album) - 00 - Loud - (no year)",
            root + test::HostPath("/Rock/UP.MP3"), "#EXTINF:3,AC - Back - 01 - Hells Bells - 1980",
            root + test::HostPath("/Rock/Hells.mp3")}));
  EXPECT_EQ(test::ReadFile(root + test::HostPath("/x.mp3/x.mp3.m3u")),
            Crlf({"#EXTM3U", "#EXTINF:10,Ogg Artist - Ogg Album - 3 - Ogg Song - 2001", ogg}));
}

TEST_F(PlaylistRunsTest, APlaylistNextToTheSongsGoesWhereTheyWereFound) {
  // Proper Case renamed the folder in the listed text only.
  const std::string found = root + test::HostPath("/rock lower/x.mp3");
  test::WriteFile(found, test::Audio());
  // The listed folder is "Rock Lower", but the folder on disk is "rock lower".
  list = {{root + test::HostPath("/Rock Lower/x.mp3"), found}};
  const TRunReport report = PerFolder();
  // The playlist goes into the folder where the song was found, named after the listed folder, and
  // its entry is the listed path.
  const std::string playlist = root + test::HostPath("/rock lower/Rock Lower.m3u");
  EXPECT_EQ(report.Written, std::vector<std::string>{playlist});
  EXPECT_EQ(test::ReadFile(playlist), Crlf({root + test::HostPath("/Rock Lower/x.mp3")}));
}

// Tags and names that hold line breaks, tabs and other control characters.
class LineInjectionTest : public ::testing::Test {
 protected:
  // Tags, file names and folder names carry CR, LF, CR+LF and tab.
  void SetUp() override {
#ifdef _WIN32
    // GTEST_SKIP returns from SetUp before before_ is set, which is why TearDown checks that
    // before_ is non-empty.
    GTEST_SKIP() << "names cannot hold line breaks there";
#endif
    before_ = GetCurrentDir();
    root = dir.Path();
    test::WriteFile(
        At("/Rock/01.mp3"),
        test::Id3v23({{"TIT2", "Song\r\nhttp://attacker.invalid/evil.mp3"}, {"TPE1", "Band\tX"}}) +
            test::Audio());
    test::WriteFile(At("/Rock/02.mp3"),
                    test::Audio() + test::Id3v1("V1\r\n#EXTINF:1,x", "Art", "Alb", "1999"));
    test::WriteFile(At("/Rock/evil\r\n#EXTINF:1,injected\r\nother.mp3"), test::Audio());
    test::OggSpec ogg;
    ogg.Comments = {"TITLE=Ogg\r\nTitle"};
    ogg.Granule = 441000;
    test::WriteFile(At("/Pop/a.ogg"), test::OggFile(ogg));
    test::WriteFile(At("/Bad\nDir/c.mp3"), test::Audio());
    // A lone CR ends a line for readers that split on CR alone.
    test::WriteFile(At("/Rock/02 x\r#EXTINF:1,injected\rhttp:evil.mp3"), test::Audio());
    test::WriteFile(At("/Cr\rDir/d.mp3"), test::Audio());
    for (const char* name :
         {"/Rock/01.mp3", "/Rock/02.mp3", "/Rock/evil\r\n#EXTINF:1,injected\r\nother.mp3",
          "/Rock/02 x\r#EXTINF:1,injected\rhttp:evil.mp3", "/Pop/a.ogg", "/Bad\nDir/c.mp3",
          "/Cr\rDir/d.mp3"}) {
      list.push_back({At(name), At(name)});
    }
    scanRoot = root;
    // Song then artist.
    options.FieldOrder = {4, 1, 0, 0, 0};
  }
  void TearDown() override {
    if (!before_.empty()) {
      EXPECT_EQ(GetCurrentDir(), before_);  // no run changes it
    }
  }
  std::string At(const std::string& name) const {
    return root + test::HostPath(name);
  }

  test::TempDir dir;
  std::string root;
  Options options;
  std::string scanRoot;
  TFileList list;
  test::RecordingEvents events;

 private:
  std::string before_;
};

TEST_F(LineInjectionTest, OnlyTheLinesOfTheFormReachThePlaylists) {
  // Skipped text shows line breaks as the two characters backslash and r or n, so the expected
  // names are written with escaped backslashes.
  const std::string evil = "evil\\r\\n#EXTINF:1,injected\\r\\nother.mp3";
  const std::string crEvil = "02 x\\r#EXTINF:1,injected\\rhttp:evil.mp3";
  // Each CR, LF or tab byte in a tag becomes one space, so "Song\r\nhttp" shows as "Song  http". A
  // path holding a break is left out and listed in Skipped, and a per-folder playlist whose folder
  // name holds a break is not written. With pmRemove, "c.mp3" and "d.mp3" hold no break, so the
  // consolidated M3U keeps them, while per-folder PLS only lacks their folders' playlists.
  const struct {
    bool consolidated;
    TExtendedMode form;
    TPathMode path;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::vector<std::string> skipped;
  } cases[] = {
      {false,
       TExtendedMode::emM3u,
       TPathMode::pmNone,
       {{"/Rock/Rock.m3u",
         Crlf({"#EXTM3U", "#EXTINF:3,Song  http://attacker.invalid/evil.mp3 - Band X",
               At("/Rock/01.mp3"), "#EXTINF:3,V1  #EXTINF:1,x - Art", At("/Rock/02.mp3")})},
        {"/Pop/Pop.m3u", Crlf({"#EXTM3U", "#EXTINF:10,Ogg  Title - ", At("/Pop/a.ogg")})}},
       {At("/Rock/") + evil + ": left out, the path holds a line break",
        At("/Rock/") + crEvil + ": left out, the path holds a line break",
        At("/Bad\\nDir/c.mp3") + ": left out, the path holds a line break",
        At("/Bad\\nDir/Bad\\nDir.m3u") + ": not written, the folder name holds a line break",
        At("/Cr\\rDir/d.mp3") + ": left out, the path holds a line break",
        At("/Cr\\rDir/Cr\\rDir.m3u") + ": not written, the folder name holds a line break"}},
      {false,
       TExtendedMode::emPls,
       TPathMode::pmRemove,
       {{"/Rock/Rock.pls",
         Crlf({"[playlist]", "File1=01.mp3", "Title1=Song  http://attacker.invalid/evil.mp3",
               "Length1=3", "File2=02.mp3", "Title2=V1  #EXTINF:1,x", "Length2=3",
               "NumberOfEntries=2", "Version=2"})},
        {"/Pop/Pop.pls", Crlf({"[playlist]", "File1=a.ogg", "Title1=Ogg  Title", "Length1=10",
                               "NumberOfEntries=1", "Version=2"})}},
       {evil + ": left out, the path holds a line break",
        crEvil + ": left out, the path holds a line break",
        At("/Bad\\nDir/Bad\\nDir.pls") + ": not written, the folder name holds a line break",
        At("/Cr\\rDir/Cr\\rDir.pls") + ": not written, the folder name holds a line break"}},
      {true,
       TExtendedMode::emNone,
       TPathMode::pmNone,
       {{"/all.m3u", Crlf({At("/Rock/01.mp3"), At("/Rock/02.mp3"), At("/Pop/a.ogg")})}},
       {At("/Rock/") + evil + ": left out, the path holds a line break",
        At("/Rock/") + crEvil + ": left out, the path holds a line break",
        At("/Bad\\nDir/c.mp3") + ": left out, the path holds a line break",
        At("/Cr\\rDir/d.mp3") + ": left out, the path holds a line break"}},
      {true,
       TExtendedMode::emPls,
       TPathMode::pmNone,
       {{"/all.pls", Crlf({"[playlist]", "File1=" + At("/Rock/01.mp3"),
                           "Title1=Song  http://attacker.invalid/evil.mp3", "Length1=3",
                           "File2=" + At("/Rock/02.mp3"), "Title2=V1  #EXTINF:1,x", "Length2=3",
                           "File3=" + At("/Pop/a.ogg"), "Title3=Ogg  Title", "Length3=10",
                           "NumberOfEntries=3", "Version=2"})}},
       {At("/Rock/") + evil + ": left out, the path holds a line break",
        At("/Rock/") + crEvil + ": left out, the path holds a line break",
        At("/Bad\\nDir/c.mp3") + ": left out, the path holds a line break",
        At("/Cr\\rDir/d.mp3") + ": left out, the path holds a line break"}},
      {true,
       TExtendedMode::emM3u,
       TPathMode::pmRemove,
       {{"/all.m3u",
         Crlf({"#EXTM3U", "#EXTINF:3,Song  http://attacker.invalid/evil.mp3 - Band X", "01.mp3",
               "#EXTINF:3,V1  #EXTINF:1,x - Art", "02.mp3", "#EXTINF:10,Ogg  Title - ", "a.ogg",
               "#EXTINF:3,(no songname) - (no artist)", "c.mp3",
               "#EXTINF:3,(no songname) - (no artist)", "d.mp3"})}},
       {evil + ": left out, the path holds a line break",
        crEvil + ": left out, the path holds a line break"}},
  };
  // options and events carry over from case to case. Consolidated is set on every pass, so each
  // case picks its own run.
  for (const auto& c : cases) {
    options.ExtendedMode = c.form;
    options.PathMode = c.path;
    TRunReport report;
    if (c.consolidated) {
      options.Consolidated = true;
      options.ConsolidatedFileName = "all";
      report = test::Collected(events, [&](TEngineEvents& e) {
        RunConsolidated(options, list, scanRoot, e, TStopToken{});
      });
    } else {
      options.Consolidated = false;
      report = test::Collected(events, [&](TEngineEvents& e) {
        RunPerFolder(options, list, scanRoot, e, TStopToken{});
      });
    }
    ASSERT_EQ(report.Written.size(), c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      // Consolidated runs report the name as given, relative to scanRoot, hence the leading
      // separator is dropped.
      EXPECT_EQ(report.Written[i],
                c.consolidated ? c.files[i].first.substr(1) : At(c.files[i].first));
      EXPECT_EQ(test::ReadFile(At(c.files[i].first)), c.files[i].second) << c.files[i].first;
    }
    EXPECT_EQ(report.Skipped, c.skipped);
    // After every case, no playlist exists inside the folders whose names hold a line break.
    EXPECT_FALSE(std::filesystem::exists(At("/Bad\nDir/Bad\nDir.m3u")));
    EXPECT_FALSE(std::filesystem::exists(At("/Cr\rDir/Cr\rDir.m3u")));
  }
}

}  // namespace
}  // namespace ondrill
