// Playlists that move with the music: paths relative to the playlist, ".m3u8"
// names, and a folder's entries in disc and track order.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/directory.h"
#include "playlist/entry_path.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/run_reports.h"
#include "support/temp_dir.h"
#include "tagged_files.h"
#include "tags/flac_file.h"
#include "tags/taglib_tags.h"

namespace ondrill {
namespace {

using test::Crlf;

class PortablePlaylists : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "the paths below are Linux's";
#endif
    before_ = GetCurrentDir();
    root = dir.Path();
    music = root + "/Music";
    for (const char* name : {"/A/1.mp3", "/A/2.mp3", "/B/Sub/3.mp3"}) {
      test::WriteFile(music + name, test::Audio());
      list.push_back({music + name, music + name});
    }
  }
  void TearDown() override {
    if (!before_.empty()) {
      EXPECT_EQ(GetCurrentDir(), before_);  // no run changes it
    }
  }

  TRunReport PerFolder() {
    return test::Collected(
        events, [&](TEngineEvents& e) { RunPerFolder(options, list, music, e, TStopToken{}); });
  }
  TRunReport Consolidated(const std::string& name) {
    options.Consolidated = true;
    options.ConsolidatedFileName = name;
    return test::Collected(
        events, [&](TEngineEvents& e) { RunConsolidated(options, list, music, e, TStopToken{}); });
  }

  test::TempDir dir;
  std::string root, music;
  Options options;
  TFileList list;
  test::RecordingEvents events;

 private:
  std::string before_;
};

TEST_F(PortablePlaylists, RelativePathsFromWhereverThePlaylistLies) {
  options.PathMode = TPathMode::pmRelative;
  options.ExtendedMode = TExtendedMode::emPls;
  // Next to the songs: the bare name.
  PerFolder();
  EXPECT_NE(test::ReadFile(music + "/B/Sub/Sub.pls").find("File1=3.mp3\r\n"), std::string::npos);

  // Playlist directories above, below and beside the music folder.
  options.ExtendedMode = TExtendedMode::emNone;
  options.StoreInDirectory = true;
  const struct {
    std::string directory;
    std::string a1, sub3;
  } cases[] = {
      {root, "Music/A/1.mp3", "Music/B/Sub/3.mp3"},
      {music + "/A", "1.mp3", "../B/Sub/3.mp3"},
      {root + "/Lists/Deep", "../../Music/A/1.mp3", "../../Music/B/Sub/3.mp3"},
      {"Lists", "../A/1.mp3", "../B/Sub/3.mp3"},  // relative to the searched folder
  };
  for (const auto& c : cases) {
    const std::string lists = c.directory[0] == '/' ? c.directory : music + "/" + c.directory;
    test::MakeDirs(lists);
    options.PlaylistDirectory = c.directory;
    ASSERT_EQ(PerFolder().Error, "");
    EXPECT_EQ(test::ReadFile(lists + "/A.m3u"),
              Crlf({c.a1, c.a1.substr(0, c.a1.size() - 5) + "2.mp3"}))
        << c.directory;
    EXPECT_EQ(test::ReadFile(lists + "/Sub.m3u"), Crlf({c.sub3})) << c.directory;
  }

  // Consolidated: in the searched folder, or elsewhere.
  options.ExtendedMode = TExtendedMode::emM3u;
  Consolidated("all");
  const std::string all = test::ReadFile(music + "/all.m3u");
  EXPECT_NE(all.find("\r\nA/1.mp3\r\n"), std::string::npos) << all;
  EXPECT_NE(all.find("\r\nB/Sub/3.mp3\r\n"), std::string::npos) << all;
  Consolidated(root + "/Lists/x.m3u");
  EXPECT_NE(test::ReadFile(root + "/Lists/x.m3u").find("\r\n../Music/B/Sub/3.mp3\r\n"),
            std::string::npos);

  // Every entry of every playlist still names its file once the whole tree,
  // music and playlists, has moved elsewhere.
  const std::string moved = root + "-moved";
  std::filesystem::rename(root, moved);
  int entries = 0;
  for (const auto& file : std::filesystem::recursive_directory_iterator(moved)) {
    const std::string ext = file.path().extension().string();
    if (ext != ".m3u" && ext != ".pls") continue;
    std::string text = test::ReadFile(file.path().string());
    for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      std::string line = text.substr(at, end - at);
      if (line.rfind("File", 0) == 0) line = line.substr(line.find('=') + 1);
      if (line.empty() || line[0] == '#' || line[0] == '[' || line.find('=') != std::string::npos)
        continue;
      ++entries;
      EXPECT_TRUE(std::filesystem::is_regular_file(file.path().parent_path() / line))
          << file.path() << ": " << line;
    }
  }
  std::filesystem::rename(moved, root);
  EXPECT_GE(entries, 20);
}

TEST_F(PortablePlaylists, ALinkThatLeadsElsewhereGivesTheFullPath) {
  // The playlist directory is reached through a link: going up from it leads
  // to the link's target's parent, so only the full path is sure.
  test::MakeDirs(root + "/far/away/lists");
  std::filesystem::create_directory_symlink(root + "/far/away/lists", root + "/lists");
  options.PathMode = TPathMode::pmRelative;
  options.StoreInDirectory = true;
  options.PlaylistDirectory = root + "/lists";
  ASSERT_EQ(PerFolder().Error, "");
  EXPECT_EQ(test::ReadFile(root + "/lists/A.m3u"), Crlf({music + "/A/1.mp3", music + "/A/2.mp3"}));
  // In the same run, songs below the playlist directory need no going up.
  test::WriteFile(root + "/lists/Below/4.mp3", "");
  list.push_back({root + "/lists/Below/4.mp3", root + "/lists/Below/4.mp3"});
  ASSERT_EQ(PerFolder().Error, "");
  EXPECT_EQ(test::ReadFile(root + "/lists/A.m3u"), Crlf({music + "/A/1.mp3", music + "/A/2.mp3"}));
  EXPECT_EQ(test::ReadFile(root + "/lists/Below.m3u"), Crlf({"Below/4.mp3"}));

  // A ".." part and a folder that is not absolute give the full path too.
  EXPECT_EQ(EntryPath(options, music + "/A/1.mp3", music + "/A/1.mp3", root + "/x/../Music"),
            music + "/A/1.mp3");
  EXPECT_EQ(EntryPath(options, "rel/1.mp3", "rel/1.mp3", root), "rel/1.mp3");
  // Beside its playlist: the name as listed (proper-cased), unless a ".." is on the way.
  EXPECT_EQ(EntryPath(options, music + "/A/One.Mp3", music + "/A/one.mp3", music + "/A"),
            "One.Mp3");
  EXPECT_EQ(EntryPath(options, music + "/x/../A/1.mp3", music + "/x/../A/1.mp3", music + "/x/../A"),
            music + "/x/../A/1.mp3");
}

TEST_F(PortablePlaylists, Utf8NamesForM3uOnly) {
  options.Utf8Names = true;
  const TRunReport report = PerFolder();
  EXPECT_EQ(report.Written.front(), music + "/A/A.m3u8");
  EXPECT_EQ(Consolidated("all").Written, std::vector<std::string>{"all.m3u8"});
  EXPECT_EQ(Consolidated("typed.m3u").Written, std::vector<std::string>{"typed.m3u"});
  options.ExtendedMode = TExtendedMode::emPls;
  EXPECT_EQ(Consolidated("all").Written, std::vector<std::string>{"all.pls"});
  options.Consolidated = false;
  EXPECT_EQ(PerFolder().Written.front(), music + "/A/A.pls");
}

TEST_F(PortablePlaylists, OrderByDiscAndTrackWithinEachFolder) {
  // Names in walk order; tags give another order. Numberless files come last,
  // by name; folders keep the walk's order.
  list.clear();
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> tags;
  } files[] = {
      {"/Album/a.mp3", {{"TRCK", "3/12"}}},
      {"/Album/b.mp3", {{"TRCK", "A"}}},
      {"/Album/c.mp3", {{"TRCK", "1"}, {"TPOS", "2"}}},
      {"/Album/d.mp3", {{"TRCK", "2"}}},
      {"/Album/e.mp3", {{"TRCK", "-3"}}},
      {"/Album/f.mp3", {{"TRCK", "99999999999"}}},
      {"/Album/g.mp3", {{"TRCK", "0"}}},
      {"/Album/h.mp3", {{"TRCK", "9"}, {"TPOS", "1/2"}}},
      {"/Other/z.mp3", {{"TRCK", "1"}}},
  };
  for (const auto& f : files) {
    test::WriteFile(music + f.name, test::Id3v23(f.tags) + test::Audio());
    list.push_back({music + f.name, music + f.name});
  }
  test::OggSpec ogg;
  ogg.Comments = {"TRACKNUMBER=1", "DISCNUMBER=1"};
  test::WriteFile(music + "/Album/i.ogg", test::OggFile(ogg));
  TFileList withOgg;
  for (size_t i = 0; i <= list.size(); ++i) {
    if (i == 8) withOgg.push_back({music + "/Album/i.ogg", music + "/Album/i.ogg"});
    if (i < list.size()) withOgg.push_back(list[i]);
  }
  list = std::move(withOgg);

  options.OrderByTags = true;
  options.PathMode = TPathMode::pmRemove;
  PerFolder();  // plain form: the tags are read for the order alone
  EXPECT_EQ(
      test::ReadFile(music + "/Album/Album.m3u"),
      Crlf({"i.ogg", "h.mp3", "c.mp3", "d.mp3", "a.mp3", "b.mp3", "e.mp3", "f.mp3", "g.mp3"}));
  options.ExtendedMode = TExtendedMode::emPls;
  Consolidated("all");
  const std::string pls = test::ReadFile(music + "/all.pls");
  EXPECT_NE(pls.find("File1=i.ogg\r\n"), std::string::npos) << pls;
  EXPECT_NE(pls.find("File9=g.mp3\r\n"), std::string::npos) << pls;
  EXPECT_NE(pls.find("File10=z.mp3\r\n"), std::string::npos) << pls;

  // Without the option: the walk's order, as always.
  options.OrderByTags = false;
  Consolidated("plain");
  EXPECT_NE(test::ReadFile(music + "/plain.pls").find("File1=a.mp3\r\n"), std::string::npos);

  // Formats read through TagLib give their disc numbers too.
  if (!HaveTagLib()) return;
  list.clear();
  for (const auto& [name, disc, track] :
       {std::tuple{"/Flac/a.flac", "2", "1"}, std::tuple{"/Flac/b.flac", "1/2", "2"}}) {
    test::WriteFile(music + name, test::FlacFile(44100, {std::string("DISCNUMBER=") + disc,
                                                         std::string("TRACKNUMBER=") + track}));
    list.push_back({music + name, music + name});
  }
  options.OrderByTags = true;
  options.ExtendedMode = TExtendedMode::emNone;
  PerFolder();
  EXPECT_EQ(test::ReadFile(music + "/Flac/Flac.m3u"), Crlf({"b.flac", "a.flac"}));
}

TEST_F(PortablePlaylists, EqualNumbersAndNoNumbersFollowByName) {
  // The walk lists a folder's files format by format: every "*.mp3" before any "*.ogg".
  list.clear();
  const struct {
    const char* name;
    const char* track;  // none when empty
  } files[] = {
      {"/Mixed/B.mp3", ""}, {"/Mixed/d.mp3", "1"}, {"/Mixed/a.ogg", ""}, {"/Mixed/c.ogg", "1"}};
  for (const auto& f : files) {
    const std::string track = f.track;
    if (std::string(f.name).ends_with(".ogg")) {
      test::OggSpec ogg;
      if (!track.empty()) ogg.Comments = {"TRACKNUMBER=" + track};
      test::WriteFile(music + f.name, test::OggFile(ogg));
    } else {
      test::WriteFile(
          music + f.name,
          (track.empty() ? std::string() : test::Id3v23({{"TRCK", track}})) + test::Audio());
    }
    list.push_back({music + f.name, music + f.name});
  }
  options.OrderByTags = true;
  options.PathMode = TPathMode::pmRemove;
  PerFolder();
  // Names compare as the listing compares them: "a.ogg" before "B.mp3".
  EXPECT_EQ(test::ReadFile(music + "/Mixed/Mixed.m3u"), Crlf({"c.ogg", "d.mp3", "a.ogg", "B.mp3"}));
}

TEST(RelativeEntryPath, AnotherDriveKeepsTheFullPath) {
#ifndef _WIN32
  GTEST_SKIP() << "drive letters are Windows's";
#else
  Options options;
  options.PathMode = TPathMode::pmRelative;
  EXPECT_EQ(EntryPath(options, "D:\\m\\a.mp3", "D:\\m\\a.mp3", "C:\\lists"), "D:\\m\\a.mp3");
  // Below the playlist's folder no link can mislead: the parts as listed.
  EXPECT_EQ(EntryPath(options, "C:\\M\\Rock\\A.mp3", "c:\\m\\rock\\a.mp3", "c:\\m"), "Rock\\A.mp3");
#endif
}

}  // namespace
}  // namespace ondrill
