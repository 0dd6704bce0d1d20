// What a run will do, decided before it reads or writes: tables of layouts,
// names, left-out entries and path modes, each plan shown as lines of text.
#include <gtest/gtest.h>

#include <functional>

#include "front/event_texts.h"
#include "playlist/run_plan.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Replaces every occurrence of from, resuming the search just past the inserted text so that a to
// containing from is never rescanned. For example, ReplaceAll("a\\b\\c", "\\", "/") gives "a/b/c".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Each test starts from five empty songs under the searched folder M, plus two empty folders that
// serve as playlist directories.
class RunPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // base is the searched folder handed to every PlanRun call; the expected lines show it as
    // <R>/M.
    base = dir / "M";
    // The file list keeps this order, so indices 0 to 4 in the "read" lines name these songs. The
    // two folders both named Disc give colliding playlist names when all playlists go into one
    // directory.
    for (const char* song :
         {"/Rock/01.mp3", "/Rock/02.mp3", "/A/Disc/1.mp3", "/B/Disc/2.mp3", "/Pop/a.ogg"}) {
      Add(song);
    }
    // The relative PlaylistDirectory "lists" resolves against the searched folder (the tables
    // expect <R>/M/lists), and "out" is the target for absolute directories and names.
    test::MakeDirs(dir / "M/lists");
    test::MakeDirs(dir / "out");
  }

  // Each file entry pairs the listed text with the path where the song was found. An empty listed
  // text makes both the same, which is what most tests want.
  void Add(const std::string& song, const std::string& listed = {}) {
    const std::string found = base + test::HostPath(song);
    test::WriteFile(found, "");  // the relative mode looks at the folders
    files.push_back({listed.empty() ? found : listed, found});
  }

  // The plan as lines: "P name | path", each entry as "place path" (with " *"
  // when it is read) or "- why it is left out", and last the files read.
  std::vector<std::string> Shown(const TRunPlan& plan) const {
    // Playlist lines come first, each followed by its entries, so a table also checks which
    // playlist owns each entry and in what order.
    std::vector<std::string> lines;
    for (const TPlannedPlaylist& playlist : plan.Playlists) {
      // An example with a count of entries left outside the music folder is "P all.m3u |
      // <R>/M/all.m3u | outside 3"; with no left-out reason and no such count, only name and path
      // remain.
      lines.push_back(
          "P " + playlist.Name + " | " + playlist.Path +
          (playlist.LeftOut == TLeftOut::lNone
               ? ""
               : " | " + LeftOutText(playlist.LeftOut, playlist.Name)) +
          (playlist.OutsideRoot == 0 ? "" : " | outside " + std::to_string(playlist.OutsideRoot)));
      // Place is the entry's number within its playlist. A left-out entry shows no place, only its
      // reason, so a table can check that numbering skips it without a gap.
      for (const TPlannedEntry& entry : playlist.Entries) {
        lines.push_back(entry.LeftOut == TLeftOut::lNone
                            ? std::to_string(entry.Place) + " " + std::string(entry.Path) +
                                  (entry.Gathered ? " *" : "")
                            : "- " + LeftOutText(entry.LeftOut, std::string(entry.Path)));
      }
    }
    // The read line is always added, so a plan that reads nothing still ends with a bare "read".
    std::string read = "read";
    for (const size_t index : plan.Gathered) read += " " + std::to_string(index);
    lines.push_back(read);
    // Only runs that store playlists in a directory produce an "into" line.
    if (!plan.Directory.empty()) lines.push_back("into " + plan.Directory);
    // The temporary root differs from run to run, so it becomes <R>. On Windows, backslashes turn
    // into slashes afterwards, so the one set of expected tables serves both hosts.
    for (auto& line : lines) {
      line = ReplaceAll(line, dir.Path(), "<R>");
#ifdef _WIN32
      line = ReplaceAll(line, "\\", "/");
#endif
    }
    return lines;
  }

  test::TempDir dir;
  std::string base;
  TFileList files;
};

// what labels a failing case, choose sets options on a default Options, and plan holds the lines
// Shown must produce.
struct PlanCase {
  const char* what;
  std::function<void(Options&)> choose;
  std::vector<std::string> plan;
};

TEST_F(RunPlanTest, LayoutsNamesAndPathModes) {
  const PlanCase cases[] = {
      {"next to the songs, plain",
       [](Options&) {},
       {"P <R>/M/Rock/Rock.m3u | <R>/M/Rock/Rock.m3u", "1 <R>/M/Rock/01.mp3", "2 <R>/M/Rock/02.mp3",
        "P <R>/M/A/Disc/Disc.m3u | <R>/M/A/Disc/Disc.m3u", "1 <R>/M/A/Disc/1.mp3",
        "P <R>/M/B/Disc/Disc.m3u | <R>/M/B/Disc/Disc.m3u", "1 <R>/M/B/Disc/2.mp3",
        "P <R>/M/Pop/Pop.m3u | <R>/M/Pop/Pop.m3u", "1 <R>/M/Pop/a.ogg", "read"}},
      {"into a relative directory: names that repeat take their parent's, every entry read",
       [](Options& o) {
         // With names going into one directory, the two Disc playlists become "A - Disc" and "B -
         // Disc". The extended form marks every entry as read.
         o.ExtendedMode = TExtendedMode::emM3u;
         o.StoreInDirectory = true;
         o.PlaylistDirectory = "lists";
       },
       {"P lists/Rock.m3u | <R>/M/lists/Rock.m3u", "1 <R>/M/Rock/01.mp3 *", "2 <R>/M/Rock/02.mp3 *",
        "P lists/A - Disc.m3u | <R>/M/lists/A - Disc.m3u", "1 <R>/M/A/Disc/1.mp3 *",
        "P lists/B - Disc.m3u | <R>/M/lists/B - Disc.m3u", "1 <R>/M/B/Disc/2.mp3 *",
        "P lists/Pop.m3u | <R>/M/lists/Pop.m3u", "1 <R>/M/Pop/a.ogg *", "read 0 1 2 3 4",
        "into <R>/M/lists"}},
      {"into an absolute directory, PLS, bare names",
       [this](Options& o) {
         // The trailing slash stays in each playlist's name and path ("out//Rock.pls"), while the
         // "into" line shows the directory without it.
         o.ExtendedMode = TExtendedMode::emPls;
         o.PathMode = TPathMode::pmRemove;
         o.StoreInDirectory = true;
         o.PlaylistDirectory = dir / "out/";
       },
       {"P <R>/out//Rock.pls | <R>/out//Rock.pls", "1 01.mp3 *", "2 02.mp3 *",
        "P <R>/out//A - Disc.pls | <R>/out//A - Disc.pls", "1 1.mp3 *",
        "P <R>/out//B - Disc.pls | <R>/out//B - Disc.pls", "1 2.mp3 *",
        "P <R>/out//Pop.pls | <R>/out//Pop.pls", "1 a.ogg *", "read 0 1 2 3 4", "into <R>/out"}},
      {"consolidated, a relative name, UTF-8 names",
       [](Options& o) {
         // The bare name "all" gains ".m3u8" rather than ".m3u", and one playlist numbers all five
         // songs from 1 to 5 across folders. The plain form reads nothing.
         o.Consolidated = true;
         o.ConsolidatedFileName = "all";
         o.Utf8Names = true;
       },
       {"P all.m3u8 | <R>/M/all.m3u8", "1 <R>/M/Rock/01.mp3", "2 <R>/M/Rock/02.mp3",
        "3 <R>/M/A/Disc/1.mp3", "4 <R>/M/B/Disc/2.mp3", "5 <R>/M/Pop/a.ogg", "read"}},
      {"consolidated, an absolute name, order by tags reads the plain form too",
       [this](Options& o) {
         // An absolute name still gains its extension. Ordering by tags needs each song read even
         // though the output is plain, hence every " *".
         o.Consolidated = true;
         o.ConsolidatedFileName = dir / "out/x";
         o.OrderByTags = true;
       },
       {"P <R>/out/x.m3u | <R>/out/x.m3u", "1 <R>/M/Rock/01.mp3 *", "2 <R>/M/Rock/02.mp3 *",
        "3 <R>/M/A/Disc/1.mp3 *", "4 <R>/M/B/Disc/2.mp3 *", "5 <R>/M/Pop/a.ogg *",
        "read 0 1 2 3 4"}},
      {"consolidated in a subfolder, paths relative to it",
       [](Options& o) {
         // HostPath gives the host's separators. Entries are relative to M/lists, so each one
         // climbs out with "../".
         o.Consolidated = true;
         o.ConsolidatedFileName = test::HostPath("lists/all");
         o.PathMode = TPathMode::pmRelative;
       },
       {"P lists/all.m3u | <R>/M/lists/all.m3u", "1 ../Rock/01.mp3", "2 ../Rock/02.mp3",
        "3 ../A/Disc/1.mp3", "4 ../B/Disc/2.mp3", "5 ../Pop/a.ogg", "read"}},
      {"into a directory, paths relative to it",
       [](Options& o) {
         // Same relative mode as the consolidated case above, but with one playlist per folder,
         // all in M/lists.
         o.PathMode = TPathMode::pmRelative;
         o.StoreInDirectory = true;
         o.PlaylistDirectory = "lists";
       },
       {"P lists/Rock.m3u | <R>/M/lists/Rock.m3u", "1 ../Rock/01.mp3", "2 ../Rock/02.mp3",
        "P lists/A - Disc.m3u | <R>/M/lists/A - Disc.m3u", "1 ../A/Disc/1.mp3",
        "P lists/B - Disc.m3u | <R>/M/lists/B - Disc.m3u", "1 ../B/Disc/2.mp3",
        "P lists/Pop.m3u | <R>/M/lists/Pop.m3u", "1 ../Pop/a.ogg", "read", "into <R>/M/lists"}},
      {"next to the songs, paths relative to them",
       [](Options& o) { o.PathMode = TPathMode::pmRelative; },
       {"P <R>/M/Rock/Rock.m3u | <R>/M/Rock/Rock.m3u", "1 01.mp3", "2 02.mp3",
        "P <R>/M/A/Disc/Disc.m3u | <R>/M/A/Disc/Disc.m3u", "1 1.mp3",
        "P <R>/M/B/Disc/Disc.m3u | <R>/M/B/Disc/Disc.m3u", "1 2.mp3",
        "P <R>/M/Pop/Pop.m3u | <R>/M/Pop/Pop.m3u", "1 a.ogg", "read"}},
  };
  // A fresh Options for each case keeps one case's choices from leaking into the next.
  for (const PlanCase& c : cases) {
    Options options;
    c.choose(options);
    EXPECT_EQ(Shown(PlanRun(options, files, base)), c.plan) << c.what;
  }
}

// An album whose songs lie only in disc folders gets one playlist, its discs
// in disc-number order; one with songs of its own or another folder keeps
// its folders' playlists.
TEST_F(RunPlanTest, MergedDiscsMakeOnePlaylistPerAlbum) {
  // Best holds only disc folders, whose numbers order them cd1, CD2, then Disc 10 (10 after 2, as
  // a number). Solo has a single disc folder. Box mixes a disc folder with Bonus, and Own has a
  // song of its own, so neither merges.
  files.clear();
  for (const char* song :
       {"/Best/CD2/b.mp3", "/Best/Disc 10 - Live/c.mp3", "/Best/cd1/a.mp3", "/Solo/CD1/x.mp3",
        "/Box/Bonus/b.mp3", "/Box/CD1/1.mp3", "/Own/o.mp3", "/Own/CD1/1.mp3", "/Rock/01.mp3"}) {
    Add(song);
  }
  Options options;
  options.MergeDiscs = true;
  options.ExtendedMode = TExtendedMode::emM3u;
  // Reading follows playlist order, not list order: Best's first entry, cd1/a.mp3, is file index
  // 2, hence "read 2 0 1 ...".
  EXPECT_EQ(Shown(PlanRun(options, files, base)),
            (std::vector<std::string>{
                "P <R>/M/Best/Best.m3u | <R>/M/Best/Best.m3u", "1 <R>/M/Best/cd1/a.mp3 *",
                "2 <R>/M/Best/CD2/b.mp3 *", "3 <R>/M/Best/Disc 10 - Live/c.mp3 *",
                "P <R>/M/Solo/Solo.m3u | <R>/M/Solo/Solo.m3u", "1 <R>/M/Solo/CD1/x.mp3 *",
                "P <R>/M/Box/Bonus/Bonus.m3u | <R>/M/Box/Bonus/Bonus.m3u",
                "1 <R>/M/Box/Bonus/b.mp3 *", "P <R>/M/Box/CD1/CD1.m3u | <R>/M/Box/CD1/CD1.m3u",
                "1 <R>/M/Box/CD1/1.mp3 *", "P <R>/M/Own/Own.m3u | <R>/M/Own/Own.m3u",
                "1 <R>/M/Own/o.mp3 *", "P <R>/M/Own/CD1/CD1.m3u | <R>/M/Own/CD1/CD1.m3u",
                "1 <R>/M/Own/CD1/1.mp3 *", "P <R>/M/Rock/Rock.m3u | <R>/M/Rock/Rock.m3u",
                "1 <R>/M/Rock/01.mp3 *", "read 2 0 1 3 4 5 6 7 8"}));
  const TRunPlan plan = PlanRun(options, files, base);
  // A merged playlist's music folder is the album folder, not one of its discs. Playlists[2] is
  // Box/Bonus, an ordinary folder playlist with no disc folders.
  EXPECT_EQ(plan.Playlists[0].MusicFolder, base + test::HostPath("/Best"));
  EXPECT_EQ(plan.Playlists[0].Shown, "Best");
  EXPECT_EQ(plan.Playlists[0].DiscFolders.size(), 3u);
  EXPECT_TRUE(plan.Playlists[2].DiscFolders.empty());

  // In one directory, the albums' names take part in making names unique.
  files.clear();
  // Both albums are named Best, so in one directory they take their parents' names. A/Best is
  // named after the album, not after CD1 or CD2.
  for (const char* song : {"/A/Best/CD1/1.mp3", "/A/Best/CD2/2.mp3", "/B/Best/x.mp3"}) Add(song);
  options.StoreInDirectory = true;
  options.PlaylistDirectory = "lists";
  EXPECT_EQ(Shown(PlanRun(options, files, base)),
            (std::vector<std::string>{"P lists/A - Best.m3u | <R>/M/lists/A - Best.m3u",
                                      "1 <R>/M/A/Best/CD1/1.mp3 *", "2 <R>/M/A/Best/CD2/2.mp3 *",
                                      "P lists/B - Best.m3u | <R>/M/lists/B - Best.m3u",
                                      "1 <R>/M/B/Best/x.mp3 *", "read 0 1 2", "into <R>/M/lists"}));
}

// A watch update leaves most playlists as they are: they are asked about
// once their names and folders are known, and their entries never planned,
// nor read; the merged album is asked about with its discs.
TEST_F(RunPlanTest, PlaylistsLeftAsTheyAreAreNotPlanned) {
  files.clear();
  for (const char* song : {"/Best/CD1/a.mp3", "/Best/CD2/b.mp3", "/Rock/01.mp3", "/Rock/02.mp3"}) {
    Add(song);
  }
  Options options;
  options.MergeDiscs = true;
  options.ExtendedMode = TExtendedMode::emM3u;
  std::vector<std::string> asked;
  // The callback records each playlist as it is asked about and answers true for Rock alone, which
  // marks Rock as left as it is.
  const TRunPlan plan = PlanRun(options, files, base, nullptr, [&](const TPlannedPlaylist& p) {
    asked.push_back(p.Name + " " + std::to_string(p.DiscFolders.size()) + " " +
                    std::to_string(p.Entries.size()));
    return p.Stem == "Rock";
  });
  // Both lines end in 0: entries are not yet planned when a playlist is asked about. Best already
  // carries its two disc folders at that point.
  EXPECT_EQ(asked, (std::vector<std::string>{base + test::HostPath("/Best/Best.m3u") + " 2 0",
                                             base + test::HostPath("/Rock/Rock.m3u") + " 0 0"}));
  ASSERT_EQ(plan.Playlists.size(), 2u);
  EXPECT_FALSE(plan.Playlists[0].LeftAsItIs);
  EXPECT_EQ(plan.Playlists[0].Entries.size(), 2u);
  // Rock keeps no entries, only a count of the two it would have had, and Gathered lists only
  // Best's songs, 0 and 1.
  EXPECT_TRUE(plan.Playlists[1].LeftAsItIs);
  EXPECT_TRUE(plan.Playlists[1].Entries.empty());
  EXPECT_EQ(plan.Playlists[1].Unplanned, 2u);
  EXPECT_EQ(plan.Gathered, (TFileIndices{0, 1}));
}

// Entries from a music folder above the searched one; those outside it keep
// their full paths and are counted.
TEST_F(RunPlanTest, PathsRelativeToAMusicFolder) {
  const PlanCase cases[] = {
      {"the searched folder's parent, into a directory",
       [this](Options& o) {
         o.RelativeTo = dir.Path();
         o.StoreInDirectory = true;
         o.PlaylistDirectory = "lists";
         o.PathMode = TPathMode::pmRelative;  // the music folder wins
       },
       {"P lists/Rock.m3u | <R>/M/lists/Rock.m3u", "1 M/Rock/01.mp3", "2 M/Rock/02.mp3",
        "P lists/A - Disc.m3u | <R>/M/lists/A - Disc.m3u", "1 M/A/Disc/1.mp3",
        "P lists/B - Disc.m3u | <R>/M/lists/B - Disc.m3u", "1 M/B/Disc/2.mp3",
        "P lists/Pop.m3u | <R>/M/lists/Pop.m3u", "1 M/Pop/a.ogg", "read", "into <R>/M/lists"}},
      {"a folder below the searched one, consolidated",
       [](Options& o) {
         // "Rock" resolves below the searched folder. Rock's two songs become bare names, and the
         // three songs outside it keep their full paths and make "outside 3".
         o.RelativeTo = "Rock";
         o.Consolidated = true;
         o.ConsolidatedFileName = "all";
       },
       {"P all.m3u | <R>/M/all.m3u | outside 3", "1 01.mp3", "2 02.mp3", "3 <R>/M/A/Disc/1.mp3",
        "4 <R>/M/B/Disc/2.mp3", "5 <R>/M/Pop/a.ogg", "read"}},
  };
  for (const PlanCase& c : cases) {
    Options options;
    c.choose(options);
    EXPECT_EQ(Shown(PlanRun(options, files, base)), c.plan) << c.what;
  }
}

#ifndef _WIN32
// The other separator in every path an entry holds, but not in a location,
// which is a URI.
TEST_F(RunPlanTest, TheOtherSeparator) {
  // Element 2 of the shown lines is the second entry, since element 0 is the playlist line. Shown
  // converts no separators off Windows, so the expected backslashes come from the plan itself.
  Options options;
  options.Consolidated = true;
  options.ConsolidatedFileName = "all";
  options.Separator = TSeparator::spBackslash;
  options.PathMode = TPathMode::pmRelative;
  EXPECT_EQ(Shown(PlanRun(options, files, base))[2], "2 Rock\\02.mp3");
  // With no path mode, the whole found path takes backslashes, the searched folder's part
  // included.
  options.PathMode = TPathMode::pmNone;
  EXPECT_EQ(PlanRun(options, files, base).Playlists[0].Entries[0].Path,
            ReplaceAll(base, "/", "\\") + "\\Rock\\01.mp3");
  // An XSPF location stays with forward slashes even with the backslash option, and its entries
  // are marked as read.
  options.ExtendedMode = TExtendedMode::emXspf;
  options.RelativeTo = base;
  EXPECT_EQ(Shown(PlanRun(options, files, base))[2], "2 Rock/02.mp3 *");
}
#endif

// The listed text is written and names the playlist; the playlist goes where
// the songs were found (the search proper-cased the listed text).
TEST_F(RunPlanTest, ListedTextsAreWrittenAndFoundFoldersHoldThePlaylists) {
  // The songs were found in "rock", but the listed text says "Rock".
  files.clear();
  Add("/rock/01.mp3", test::HostPath("/Rock/01.mp3"));
  Add("/rock/02.mp3", test::HostPath("/Rock/02.mp3"));
  Add("/Jazz/1.mp3", test::HostPath("/Jazz/1.mp3"));
  Options options;
  // The playlist lies in the found folder rock, yet its name and its entries come from the listed
  // text.
  EXPECT_EQ(Shown(PlanRun(options, files, base)),
            (std::vector<std::string>{
                "P <R>/M/rock/Rock.m3u | <R>/M/rock/Rock.m3u", "1 /Rock/01.mp3", "2 /Rock/02.mp3",
                "P <R>/M/Jazz/Jazz.m3u | <R>/M/Jazz/Jazz.m3u", "1 /Jazz/1.mp3", "read"}));
  const TRunPlan plan = PlanRun(options, files, base);
  EXPECT_EQ(plan.Playlists[0].MusicFolder, base + test::HostPath("/rock"));
  EXPECT_EQ(plan.Playlists[0].Shown, "Rock");
  EXPECT_EQ(plan.Playlists[0].Count(), 2u);
  // Nothing found: a consolidated run has no playlist at all.
  options.Consolidated = true;
  // With an empty list and the consolidated option, the plan holds no playlist at all, not even an
  // empty one.
  EXPECT_TRUE(PlanRun(options, TFileList{}, base).Playlists.empty());
}

#ifndef _WIN32
// The three added paths, file indices 5 to 7, hold a newline or a carriage return, which a Windows
// file name cannot hold. The tables expect a second Rock playlist for x\ny.mp3 because it comes
// after Pop's song in the list.
TEST_F(RunPlanTest, EntriesAndPlaylistsLeftOutAndWhy) {
  Add("/Rock/x\ny.mp3");
  Add("/Bad\nDir/c.mp3");
  Add("/Bad\nDir/d\r.mp3");
  // Left-out reasons show control characters escaped as \n or \r, while a playlist's name and path
  // keep the raw newline.
  const PlanCase cases[] = {
      {"extended: left out unread, numbers without gaps",
       [](Options& o) { o.ExtendedMode = TExtendedMode::emM3u; },
       {"P <R>/M/Rock/Rock.m3u | <R>/M/Rock/Rock.m3u", "1 <R>/M/Rock/01.mp3 *",
        "2 <R>/M/Rock/02.mp3 *", "P <R>/M/A/Disc/Disc.m3u | <R>/M/A/Disc/Disc.m3u",
        "1 <R>/M/A/Disc/1.mp3 *", "P <R>/M/B/Disc/Disc.m3u | <R>/M/B/Disc/Disc.m3u",
        "1 <R>/M/B/Disc/2.mp3 *", "P <R>/M/Pop/Pop.m3u | <R>/M/Pop/Pop.m3u", "1 <R>/M/Pop/a.ogg *",
        "P <R>/M/Rock/Rock.m3u | <R>/M/Rock/Rock.m3u",
        "- <R>/M/Rock/x\\ny.mp3: left out, the path holds a line break",
        "P <R>/M/Bad\nDir/Bad\nDir.m3u | <R>/M/Bad\nDir/Bad\nDir.m3u | "
        "<R>/M/Bad\\nDir/Bad\\nDir.m3u: "
        "not written, the folder name holds a line break",
        "- <R>/M/Bad\\nDir/c.mp3: left out, the path holds a line break",
        "- <R>/M/Bad\\nDir/d\\r.mp3: left out, the path holds a line break", "read 0 1 2 3 4"}},
      {"bare names: a playlist not written reads none of its entries",
       [](Options& o) {
         // The playlist for "Bad\nDir" is not written, yet c.mp3 still gets place 1 with no " *",
         // because a playlist not written reads none of its entries.
         o.ExtendedMode = TExtendedMode::emPls;
         o.PathMode = TPathMode::pmRemove;
         o.Consolidated = false;
       },
       {"P <R>/M/Rock/Rock.pls | <R>/M/Rock/Rock.pls", "1 01.mp3 *", "2 02.mp3 *",
        "P <R>/M/A/Disc/Disc.pls | <R>/M/A/Disc/Disc.pls", "1 1.mp3 *",
        "P <R>/M/B/Disc/Disc.pls | <R>/M/B/Disc/Disc.pls", "1 2.mp3 *",
        "P <R>/M/Pop/Pop.pls | <R>/M/Pop/Pop.pls", "1 a.ogg *",
        "P <R>/M/Rock/Rock.pls | <R>/M/Rock/Rock.pls",
        "- x\\ny.mp3: left out, the path holds a line break",
        "P <R>/M/Bad\nDir/Bad\nDir.pls | <R>/M/Bad\nDir/Bad\nDir.pls | "
        "<R>/M/Bad\\nDir/Bad\\nDir.pls: "
        "not written, the folder name holds a line break",
        "1 c.mp3", "- d\\r.mp3: left out, the path holds a line break", "read 0 1 2 3 4"}},
      {"consolidated: only the entries",
       [](Options& o) {
         // A consolidated playlist sits in the searched folder, so only each entry's own path
         // decides what is left out. The plain form reads nothing.
         o.Consolidated = true;
         o.ConsolidatedFileName = "all";
       },
       {"P all.m3u | <R>/M/all.m3u", "1 <R>/M/Rock/01.mp3", "2 <R>/M/Rock/02.mp3",
        "3 <R>/M/A/Disc/1.mp3", "4 <R>/M/B/Disc/2.mp3", "5 <R>/M/Pop/a.ogg",
        "- <R>/M/Rock/x\\ny.mp3: left out, the path holds a line break",
        "- <R>/M/Bad\\nDir/c.mp3: left out, the path holds a line break",
        "- <R>/M/Bad\\nDir/d\\r.mp3: left out, the path holds a line break", "read"}},
  };
  for (const PlanCase& c : cases) {
    Options options;
    c.choose(options);
    EXPECT_EQ(Shown(PlanRun(options, files, base)), c.plan) << c.what;
  }
}
#endif

}  // namespace
}  // namespace ondrill
