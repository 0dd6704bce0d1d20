// A stop requested before, during and after each phase of both runs, and what
// is on disk afterwards; and runs that never touch the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/directory.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/run_reports.h"
#include "support/temp_dir.h"
#include "tagged_files.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;

// Requests the stop when the event `when` (as RecordingEvents notes it) is reported.
class StoppingEvents : public test::RecordingEvents {
 public:
  StoppingEvents(TStopToken& stop, std::string when) : stop_(stop), when_(std::move(when)) {}

  void RunProgress(TRunPhase phase, int done, int total, const std::string& folder) override {
    RecordingEvents::RunProgress(phase, done, total, folder);
    Check();
  }
  void PlaylistWritten(const std::string& name) override {
    RecordingEvents::PlaylistWritten(name);
    Check();
  }

 private:
  void Check() {
    if (!Sequence.empty() && Sequence.back() == when_) stop_.Request();
  }

  TStopToken& stop_;
  std::string when_;
};

class RunStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    music = dir / "M";
    for (const char* folder : {"Pop", "Rock", "Jazz"}) {
      for (const char* song : {"1.mp3", "2.mp3"}) {
        const std::string path = music + test::HostPath("/") + folder + test::HostPath("/") + song;
        test::WriteFile(path, test::Id3v23({{"TIT2", song}}) + test::Audio());
        list.push_back({path, path});
      }
    }
    options.ExtendedMode = TExtendedMode::emM3u;
  }

  std::string At(const std::string& relative) const { return music + test::HostPath(relative); }

  // Every file under the music folder but the songs: playlists, and any
  // temporary file a run left.
  std::vector<std::string> NotSongs() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(music)) {
      if (entry.is_regular_file() && entry.path().extension() != ".mp3") {
        left.push_back(entry.path().string());
      }
    }
    std::sort(left.begin(), left.end());
    return left;
  }

  test::TempDir dir;
  std::string music;
  TFileList list;
  Options options;
};

TEST_F(RunStopTest, APerFolderRunEndsBetweenPlaylists) {
  const std::string pop = At("/Pop/Pop.m3u"), rock = At("/Rock/Rock.m3u");
  const std::string jazz = At("/Jazz/Jazz.m3u");
  const struct {
    const char* when;  // "before": requested before the run; "": never
    std::vector<std::string> written;
    bool halted;
  } cases[] = {
      {"before", {}, true},
      {"progress 0 2/6 ", {}, true},        // telling the folders apart
      {"progress 1 0/6 ", {}, true},        // that pass done, no entry begun
      {"progress 1 1/6 Pop", {pop}, true},  // the first playlist begun: finished
      {"progress 1 3/6 Rock", {pop, rock}, true},
      {"progress 1 4/6 Rock", {pop, rock}, true},
      {"written ", {pop}, true},               // + pop: between the first and the second
      {"written ", {pop, rock, jazz}, false},  // + jazz: nothing left to do
      {"", {pop, rock, jazz}, false},
  };
  for (const int jobs : {1, 4}) {
    for (size_t c = 0; c < std::size(cases); ++c) {
      std::string when = cases[c].when;
      if (when == "written ") when += cases[c].written.back();
      TStopToken stop;
      if (when == "before") stop.Request();
      StoppingEvents events(stop, when);
      const TRunReport report = test::Collected(events, [&](TEngineEvents& e) {
        RunPerFolder(options, list, music, e, stop, {jobs, ""});
      });
      const std::string what = when + " jobs " + std::to_string(jobs);
      EXPECT_EQ(report.Written, cases[c].written) << what;
      EXPECT_EQ(report.Halted, cases[c].halted) << what;
      EXPECT_EQ(events.Ends, std::vector<std::string>{cases[c].halted ? "halted" : "ended"});
      EXPECT_EQ(report.Error, "") << what;
      // Whole playlists only, and nothing else.
      std::vector<std::string> expected = cases[c].written;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(NotSongs(), expected) << what;
      for (const std::string& name : cases[c].written) {
        EXPECT_EQ(test::ReadFile(name).substr(0, 9), "#EXTM3U\r\n") << name;
        EXPECT_NE(test::ReadFile(name).find("2.mp3\r\n"), std::string::npos) << name;
        fs::remove(name);
      }
    }
  }
}

// A stop once every playlist is written still keeps the run from removing files.
TEST_F(RunStopTest, AStopAfterTheLastPlaylistSkipsThePrune) {
  options.Prune = true;
  TStopToken stop;
  StoppingEvents events(stop, "written " + At("/Jazz/Jazz.m3u"));
  const TRunReport report = test::Collected(
      events, [&](TEngineEvents& e) { RunPerFolder(options, list, music, e, stop); });
  EXPECT_EQ(report.Written.size(), 3u);
  EXPECT_TRUE(report.Halted);
  // Without a cache a prune says it could not tell; this one was never tried.
  EXPECT_TRUE(report.CacheNotes.empty());
  TStopToken never;
  test::RecordingEvents quiet;
  EXPECT_EQ(test::Collected(quiet,
                            [&](TEngineEvents& e) { RunPerFolder(options, list, music, e, never); })
                .CacheNotes.size(),
            1u);
}

TEST_F(RunStopTest, AConsolidatedRunEndsWithoutWritingAndLeavesTheOldFile) {
  const std::string all = At("/all.m3u");
  options.Consolidated = true;
  options.ConsolidatedFileName = "all";
  const struct {
    const char* when;
    bool written;
  } cases[] = {
      {"before", false},
      {"progress 1 1/6 ", false},
      {"progress 1 3/6 ", false},
      {"progress 1 6/6 ", false},  // every entry done, the playlist not yet written
      {"written all.m3u", true},
      {"", true},
  };
  for (const int jobs : {1, 4}) {
    for (const auto& c : cases) {
      test::WriteFile(all, "old\r\n");
      TStopToken stop;
      if (std::string(c.when) == "before") stop.Request();
      StoppingEvents events(stop, c.when);
      const TRunReport report = test::Collected(events, [&](TEngineEvents& e) {
        RunConsolidated(options, list, music, e, stop, {jobs, ""});
      });
      const std::string what = std::string(c.when) + " jobs " + std::to_string(jobs);
      EXPECT_EQ(report.Halted, !c.written) << what;
      EXPECT_EQ(report.Written,
                c.written ? std::vector<std::string>{"all.m3u"} : std::vector<std::string>{})
          << what;
      EXPECT_EQ(test::ReadFile(all) == "old\r\n", !c.written) << what;
      EXPECT_EQ(NotSongs(), std::vector<std::string>{all}) << what;  // no temporary file
    }
  }
}

// Relative names land in the base folder while the process stays where it is,
// during the run too.
TEST(RunBase, NoRunChangesTheWorkingDirectory) {
  test::TempDir dir;
  const std::string music = dir / "M";
  const std::string song = music + test::HostPath("/Rock/1.mp3");
  test::WriteFile(song, test::Audio());
  test::MakeDirs(dir / "M/lists");
  test::MakeDirs(dir / "elsewhere/lists");
  const TFileList list = {{song, song}};
  const std::string before = GetCurrentDir();
  SetCurrentDir(dir / "elsewhere");
  const std::string cwd = GetCurrentDir();
  std::vector<std::string> seen;
  test::RecordingEvents events;
  events.OnIdle = [&] { seen.push_back(GetCurrentDir()); };
  const TStopToken stop;

  Options options;
  options.ExtendedMode = TExtendedMode::emM3u;
  options.Consolidated = true;
  options.ConsolidatedFileName = "all";
  const TRunReport consolidated = test::Collected(
      events, [&](TEngineEvents& e) { RunConsolidated(options, list, music, e, stop); });
  options.Consolidated = false;
  options.StoreInDirectory = true;
  options.PlaylistDirectory = "lists";
  options.PathMode = TPathMode::pmRelative;
  const bool allowed = PerFolderRunAllowed(options, music);
  const TRunReport perFolder = test::Collected(
      events, [&](TEngineEvents& e) { RunPerFolder(options, list, music, e, stop); });
  const std::string after = GetCurrentDir();
  SetCurrentDir(before);

  EXPECT_EQ(after, cwd);
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), cwd), static_cast<long>(seen.size()));
  EXPECT_EQ(consolidated.Written, std::vector<std::string>{"all.m3u"});
  EXPECT_TRUE(allowed);
  EXPECT_EQ(perFolder.Written, std::vector<std::string>{test::HostPath("lists/Rock.m3u")});
  EXPECT_NE(test::ReadFile(music + test::HostPath("/all.m3u")).find(song), std::string::npos);
  EXPECT_NE(test::ReadFile(music + test::HostPath("/lists/Rock.m3u"))
                .find(test::HostPath("../Rock/1.mp3")),
            std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere/lists"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ondrill
