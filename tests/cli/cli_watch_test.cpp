#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "../playlist/tagged_files.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

extern char** environ;

namespace ondrill {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Song(const std::string& title) {
  return test::Id3v23({{"TIT2", title}, {"TPE1", "Band"}}) + test::Audio();
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = test::ReadFile(entry.path().string());
  }
  return files;
}

// Where each file of a folder lies and when it was last written.
std::map<std::string, std::pair<ino_t, int64_t>> Stamps(const std::string& folder) {
  std::map<std::string, std::pair<ino_t, int64_t>> stamps;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    stamps[entry.path().filename().string()] = {
        info.st_ino, int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
  }
  return stamps;
}

// ondrill-cli --watch in the background, its standard error in a file.
class WatchProcess {
 public:
  WatchProcess(const std::string& workingDir, const std::vector<std::string>& options)
      : errFile_(workingDir + "/watch.err") {
    std::vector<std::string> args{ONDRILL_CLI, "--watch", "--settle", "0.3"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    if (posix_spawn(&pid_, ONDRILL_CLI, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WatchProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  WatchProcess(const WatchProcess&) = delete;
  WatchProcess& operator=(const WatchProcess&) = delete;

  std::string Err() const { return fs::exists(errFile_) ? test::ReadFile(errFile_) : ""; }
  size_t Count(const std::string& text) const {
    const std::string err = Err();
    size_t count = 0;
    for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) {
      ++count;
    }
    return count;
  }
  // Waits until standard error holds `text` `times` times; false after `limit`.
  bool WaitFor(const std::string& text, size_t times = 1, std::chrono::seconds limit = 10s) const {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end;) {
      if (Count(text) >= times) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  // The exit status, or -1 when it has not ended within 10 s.
  int Wait() {
    for (auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
};

class CliWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(music + "/Rock/Live/01 Intro.mp3", Song("Intro"));
    test::WriteFile(music + "/Rock/Live/02 Outro.mp3", Song("Outro"));
    test::WriteFile(music + "/Pop/a.mp3", Song("A"));
    test::WriteFile(music + "/Pop/b.mp3", Song("B"));
    test::WriteFile(dir / "album/1.mp3", Song("One"));
    test::WriteFile(dir / "album/2.mp3", Song("Two"));
    test::MakeDirs(watched);
  }

  // What a fresh run without the cache writes over the same tree.
  std::map<std::string, std::string> Fresh() {
    fs::remove_all(fresh);
    test::MakeDirs(fresh);
    const test::CommandResult r = test::RunCommand(
        {ONDRILL_CLI, "--no-settings", "--form", "m3u", "--no-cache", "--into", fresh, music},
        dir.Path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return Contents(fresh);
  }

  test::TempDir dir;
  std::string music = dir / "music";
  std::string watched = dir / "watched";
  std::string fresh = dir / "fresh";
  const std::vector<std::string> options{"--no-settings", "--form", "m3u", "--prune",
                                         "--into",        watched,  music};
};

TEST_F(CliWatchTest, PlaylistsFollowTheTreeAsAFreshRunWritesThem) {
  WatchProcess watch(dir.Path(), options);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  EXPECT_EQ(Contents(watched), Fresh());

  struct Step {
    const char* what;
    std::function<void()> change;
    int written;  // playlists an update writes: only those the change touches
  };
  const Step steps[] = {
      {"add a file", [&] { test::WriteFile(music + "/Pop/c.mp3", Song("C")); }, 1},
      {"remove a file", [&] { fs::remove(music + "/Pop/a.mp3"); }, 1},
      {"rename a file", [&] { fs::rename(music + "/Pop/b.mp3", music + "/Pop/0 b.mp3"); }, 1},
      {"rename a folder", [&] { fs::rename(music + "/Rock/Live", music + "/Rock/Studio"); }, 1},
      {"copy in an album",
       [&] { fs::copy(dir / "album", music + "/Pop/Live", fs::copy_options::recursive); }, 1},
      {"move an album out", [&] { fs::rename(music + "/Pop/Live", dir / "away"); }, 0},
      {"move it back", [&] { fs::rename(dir / "away", music + "/Rock/Live"); }, 1},
      // Two folders called Live: both playlists get their parent's name.
      {"a second folder of the same name",
       [&] { fs::copy(dir / "album", music + "/Pop/Live", fs::copy_options::recursive); }, 2},
      {"a file added to one of them",
       [&] { test::WriteFile(music + "/Pop/Live/3.mp3", Song("3")); }, 1},
      {"one of them moved away", [&] { fs::rename(music + "/Pop/Live", dir / "away2"); }, 1},
      {"a file that comes and goes",
       [&] {
         test::WriteFile(music + "/Pop/gone.mp3", Song("Gone"));
         fs::remove(music + "/Pop/gone.mp3");
         test::WriteFile(music + "/Pop/d.mp3", Song("D"));
       },
       1},
      // A playlist's own change makes no event: the next update puts it back.
      {"a playlist deleted, one edited, a song added elsewhere",
       [&] {
         fs::remove(watched + "/Live.m3u");
         test::WriteFile(watched + "/Studio.m3u", test::ReadFile(watched + "/Studio.m3u") + "x");
         test::WriteFile(music + "/Pop/e.mp3", Song("E"));
       },
       3},
      {"remove a folder", [&] { fs::remove_all(music + "/Rock/Studio"); }, 0},
  };
  size_t updates = 0;
  for (const Step& step : steps) {
    const auto before = Contents(watched);
    const auto stampsBefore = Stamps(watched);
    step.change();
    const auto stampsChanged = Stamps(watched);  // the change's own doing
    ASSERT_TRUE(watch.WaitFor("Update: ", ++updates)) << step.what << '\n' << watch.Err();
    std::this_thread::sleep_for(350ms);  // a second update would come within this
    updates = watch.Count("Update: ");
    const auto after = Contents(watched);
    EXPECT_EQ(after, Fresh()) << step.what << '\n' << watch.Err();
    const std::string err = watch.Err();
    const std::string line = err.substr(err.rfind("Update: "));
    const std::string written = std::to_string(step.written) + " playlist";
    EXPECT_EQ(line.find(", " + written), line.find(',')) << step.what << '\n' << line;
    EXPECT_NE(line.find(" 0 unchanged"), std::string::npos) << step.what << '\n' << line;
    // A playlist whose bytes stay is not written at all (one the change
    // deleted or edited by hand is written back).
    const auto stampsAfter = Stamps(watched);
    for (const auto& [name, bytes] : after) {
      const bool untouched =
          stampsChanged.count(name) != 0 && stampsChanged.at(name) == stampsBefore.at(name);
      if (before.count(name) != 0 && before.at(name) == bytes && untouched) {
        EXPECT_EQ(stampsAfter.at(name), stampsBefore.at(name)) << step.what << ' ' << name;
      }
    }
  }
  EXPECT_EQ(watch.Count("ondrill-cli:"), 0u) << watch.Err();

  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0) << watch.Err();
}

// An album's discs merged into one playlist: a change in any disc reaches it,
// though the album's own folder holds no song.
TEST_F(CliWatchTest, AChangeInADiscReachesItsAlbumsPlaylist) {
  test::WriteFile(music + "/Set/CD1/1.mp3", Song("First"));
  test::WriteFile(music + "/Set/CD2/1.mp3", Song("Second"));
  std::vector<std::string> merged = options;
  merged.insert(merged.begin(), {"--merge-discs", "--fields", "artist,song"});
  WatchProcess watch(dir.Path(), merged);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  ASSERT_NE(test::ReadFile(watched + "/Set.m3u").find("Band - Second"), std::string::npos);

  // Retagged in place: the same names, other bytes.
  test::WriteFile(music + "/Set/CD2/1.mp3", Song("Second, remastered"));
  ASSERT_TRUE(watch.WaitFor("Update: ")) << watch.Err();
  const std::string playlist = test::ReadFile(watched + "/Set.m3u");
  EXPECT_NE(playlist.find("Band - Second, remastered"), std::string::npos) << playlist;
  EXPECT_FALSE(fs::exists(watched + "/CD2.m3u"));

  // A disc gone: the album's own folder is no place that changed, but its
  // playlist is planned anew.
  fs::remove_all(music + "/Set/CD2");
  ASSERT_TRUE(watch.WaitFor("Update: ", 2)) << watch.Err();
  const std::string oneDisc = test::ReadFile(watched + "/Set.m3u");
  EXPECT_NE(oneDisc.find("Band - First"), std::string::npos) << oneDisc;
  EXPECT_EQ(oneDisc.find("Band - Second"), std::string::npos) << oneDisc;
}

TEST_F(CliWatchTest, AFileStillBeingWrittenWhenTheTreeSettlesIsReadAgainOnceClosed) {
  WatchProcess watch(dir.Path(), options);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  const std::string song = Song("Late");
  const std::string path = music + "/Pop/late.mp3";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const size_t half = song.size() / 2;
  ASSERT_EQ(::write(fd, song.data(), half), static_cast<ssize_t>(half));
  ASSERT_TRUE(watch.WaitFor("Update: ")) << watch.Err();
  const std::string early = test::ReadFile(watched + "/Pop.m3u");
  EXPECT_NE(early.find("late.mp3"), std::string::npos) << early;
  ASSERT_EQ(::write(fd, song.data() + half, song.size() - half),
            static_cast<ssize_t>(song.size() - half));
  ::close(fd);
  ASSERT_TRUE(watch.WaitFor("Update: ", 2)) << watch.Err();
  std::this_thread::sleep_for(350ms);
  const auto written = Contents(watched);
  EXPECT_EQ(written, Fresh()) << watch.Err();
  EXPECT_NE(written.at("Pop.m3u"), early);
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0);
}

// The first run writes a playlist into each of 20,000 folders: four events
// each, several times the kernel's default queue. Read as they come, they
// never overflow it; a playlist the user deletes is still written back.
TEST_F(CliWatchTest, ItsOwnPlaylistsNeverOverflowTheEventQueue) {
  const std::string big = dir / "big";
  for (int i = 0; i < 20000; ++i) {
    const std::string folder = big + "/" + std::to_string(i / 100) + "/" + std::to_string(i);
    test::MakeDirs(folder);
    test::WriteFile(folder + "/a.mp3", "");
  }
  WatchProcess watch(dir.Path(), {"--no-settings", "--no-cache", big});
  ASSERT_TRUE(watch.WaitFor("Watching ", 1, 120s)) << watch.Err();
  const std::string deleted = big + "/0/0/0.m3u";
  ASSERT_TRUE(fs::exists(deleted));
  fs::remove(deleted);
  test::WriteFile(big + "/1/100/b.mp3", "");
  ASSERT_TRUE(watch.WaitFor("Update: ", 1, 60s)) << watch.Err();
  EXPECT_EQ(watch.Count("overflowed"), 0u) << watch.Err();
  EXPECT_EQ(watch.Count("ondrill-cli:"), 0u) << watch.Err();
  EXPECT_TRUE(fs::exists(deleted));
  EXPECT_NE(test::ReadFile(big + "/1/100/100.m3u").find("b.mp3"), std::string::npos);
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0) << watch.Err();
}

// Next to the songs, a playlist deleted or edited is told by the watch's own
// events in its folder, not by looking at every playlist: one deleted after
// the first update, while a song is added elsewhere, is written back, and one
// edited is put right.
TEST_F(CliWatchTest, APlaylistDeletedOrEditedNextToItsSongsIsWrittenBack) {
  WatchProcess watch(dir.Path(), {"--no-settings", "--form", "m3u", "--no-cache", music});
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  const std::string live = music + "/Rock/Live/Live.m3u";
  const std::string pop = music + "/Pop/Pop.m3u";
  const std::string liveBytes = test::ReadFile(live);
  const std::string popBytes = test::ReadFile(pop);
  // The first update looks at every playlist its first run wrote.
  test::WriteFile(music + "/Rock/Live/03 Encore.mp3", Song("Encore"));
  ASSERT_TRUE(watch.WaitFor("Update: ", 1)) << watch.Err();
  fs::remove(pop);
  test::WriteFile(live, "#EXTM3U\r\nedited\r\n");
  test::WriteFile(music + "/Other/x.mp3", Song("X"));
  ASSERT_TRUE(watch.WaitFor("Update: ", 2)) << watch.Err();
  EXPECT_EQ(test::ReadFile(pop), popBytes);
  EXPECT_NE(test::ReadFile(live).find("03 Encore.mp3"), std::string::npos);
  EXPECT_EQ(test::ReadFile(live).find("edited"), std::string::npos);
  EXPECT_EQ(watch.Count("ondrill-cli:"), 0u) << watch.Err();
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0) << watch.Err();
}

TEST_F(CliWatchTest, StopsCleanlyOnSigtermDuringAnUpdate) {
  // Enough files that an update is still running when the signal comes.
  for (int i = 0; i < 400; ++i) {
    test::WriteFile(music + "/Many/" + std::to_string(i) + ".mp3", Song(std::to_string(i)));
  }
  WatchProcess watch(dir.Path(), options);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  const auto before = Contents(watched);
  test::WriteFile(music + "/Many/new.mp3", Song("new"));
  test::WriteFile(music + "/Pop/new.mp3", Song("new"));
  std::this_thread::sleep_for(330ms);
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0) << watch.Err();
  const auto after = Contents(watched);
  const auto updated = Fresh();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : after) {
    // Whole playlists only: each as it was or as the update writes it, no temporary file.
    EXPECT_TRUE(bytes == before.at(name) || bytes == updated.at(name)) << name;
  }
}

// A playlist that cannot be replaced is said, the others are written, and
// it is tried again at the next change, wherever that is.
TEST_F(CliWatchTest, APlaylistThatCannotBeWrittenIsSaidAndTriedAgainAtTheNextChange) {
  WatchProcess watch(dir.Path(), options);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  fs::remove(watched + "/Pop.m3u");
  fs::create_directory(watched + "/Pop.m3u");
  test::WriteFile(music + "/Pop/c.mp3", Song("C"));
  ASSERT_TRUE(watch.WaitFor(", 1 could not be written")) << watch.Err();
  EXPECT_NE(watch.Err().find("ondrill-cli: Cannot create file \"" + watched + "/Pop.m3u\". "),
            std::string::npos)
      << watch.Err();
  fs::remove(watched + "/Pop.m3u");
  test::WriteFile(music + "/Rock/Live/03 More.mp3", Song("More"));
  ASSERT_TRUE(watch.WaitFor("Update: ", 2)) << watch.Err();
  std::this_thread::sleep_for(350ms);
  EXPECT_EQ(Contents(watched), Fresh()) << watch.Err();
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0);
}

TEST_F(CliWatchTest, TheRootDeletedEndsWithAClearMessage) {
  WatchProcess watch(dir.Path(), options);
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  fs::remove_all(music);
  EXPECT_EQ(watch.Wait(), 1);
  EXPECT_NE(watch.Err().find("ondrill-cli: The watched folder " + music +
                             " was deleted, moved away or unmounted; watching ends"),
            std::string::npos)
      << watch.Err();
}

// Playlists next to their songs, each a renamed or moved folder took along.
class CliMovedPlaylistTest : public CliWatchTest {
 protected:
  void SetUp() override {
    CliWatchTest::SetUp();
    test::WriteFile(music + "/Pop/Two/x.mp3", Song("X"));
  }

  // Every playlist below `root` by its path from there, with `root` in its
  // lines read as `as`.
  static std::map<std::string, std::string> Playlists(const std::string& root,
                                                      const std::string& as) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".m3u") continue;
      std::string bytes = test::ReadFile(entry.path().string());
      for (size_t at = bytes.find(root); at != std::string::npos; at = bytes.find(root, at)) {
        bytes.replace(at, root.size(), as);
        at += as.size();
      }
      found[fs::relative(entry.path(), root).string()] = bytes;
    }
    return found;
  }
  // What a first run writes over a copy of the songs alone, as if it were `music`.
  std::map<std::string, std::string> Fresh() {
    fs::remove_all(fresh);
    for (const auto& entry : fs::recursive_directory_iterator(music)) {
      if (entry.path().extension() != ".mp3") continue;
      const fs::path to = fs::path(fresh) / fs::relative(entry.path(), music);
      fs::create_directories(to.parent_path());
      fs::copy_file(entry.path(), to);
    }
    const test::CommandResult r = test::RunCommand(
        {ONDRILL_CLI, "--no-settings", "--form", "m3u", "--no-cache", fresh}, dir.Path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return Playlists(fresh, music);
  }

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps{
      {"rename a folder", [&] { fs::rename(music + "/Rock/Live", music + "/Rock/Live Two"); }},
      {"rename it again", [&] { fs::rename(music + "/Rock/Live Two", music + "/Rock/Live 2"); }},
      {"move it under another", [&] { fs::rename(music + "/Rock/Live 2", music + "/Pop/Live 2"); }},
      {"swap two names",
       [&] {
         fs::rename(music + "/Pop/Live 2", music + "/Pop/swap");
         fs::rename(music + "/Pop/Two", music + "/Pop/Live 2");
         fs::rename(music + "/Pop/swap", music + "/Pop/Two");
       }},
  };
};

TEST_F(CliMovedPlaylistTest, TheWatchRemovesAPlaylistThatMovedWithItsFolder) {
  WatchProcess watch(dir.Path(), {"--no-settings", "--form", "m3u", music});
  ASSERT_TRUE(watch.WaitFor("Watching ")) << watch.Err();
  EXPECT_EQ(Playlists(music, music), Fresh());
  size_t updates = 0;
  for (const Step& step : steps) {
    step.change();
    ASSERT_TRUE(watch.WaitFor("Update: ", ++updates)) << step.what << '\n' << watch.Err();
    std::this_thread::sleep_for(350ms);  // a second update would come within this
    updates = watch.Count("Update: ");
    EXPECT_EQ(Playlists(music, music), Fresh()) << step.what << '\n' << watch.Err();
  }
  EXPECT_GE(watch.Count(" removed\n"), 3u) << watch.Err();
  EXPECT_EQ(watch.Count("ondrill-cli:"), 0u) << watch.Err();
  watch.Signal(SIGTERM);
  EXPECT_EQ(watch.Wait(), 0) << watch.Err();
}

TEST_F(CliMovedPlaylistTest, APruningRunAfterTheSameChangesLeavesTheSameTree) {
  const auto run = [&](bool prune) {
    std::vector<std::string> args{ONDRILL_CLI, "--no-settings", "--form", "m3u", music};
    if (prune) args.insert(args.begin() + 1, "--prune");
    const test::CommandResult r = test::RunCommand(args, dir.Path());
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    return r.Err;
  };
  run(false);
  for (const Step& step : steps) {
    step.change();
    const std::string said = run(true);
    EXPECT_EQ(Playlists(music, music), Fresh()) << step.what << '\n' << said;
  }
  // One that does not prune leaves what moved; the next that does clears it.
  fs::rename(music + "/Pop/Two", music + "/Pop/Three");
  run(false);
  EXPECT_TRUE(fs::exists(music + "/Pop/Three/Two.m3u"));
  EXPECT_NE(run(true).find("Stale playlist removed: " + music + "/Pop/Three/Two.m3u\n"),
            std::string::npos);
  EXPECT_EQ(Playlists(music, music), Fresh());
}

TEST(CliWatchOptions, QuietKeepsOnlyErrorsAndBadValuesAreUsageErrors) {
  test::TempDir dir;
  for (const auto& bad : std::vector<std::vector<std::string>>{{"--watch", "--settle", "-1", "m"},
                                                               {"--watch", "--settle", "x", "m"},
                                                               {"--watch", "--rescan", "0", "m"},
                                                               {"--watch", "--list", "m"}}) {
    std::vector<std::string> args{ONDRILL_CLI};
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(test::RunCommand(args, dir.Path()).ExitCode, 2) << bad[2];
  }
  test::WriteFile(dir / "m/a.mp3", Song("A"));
  // A relative FOLDER stays the same folder once a run has made it current.
  WatchProcess watch(dir.Path(), {"--no-settings", "--quiet", "m"});
  std::this_thread::sleep_for(300ms);
  test::WriteFile(dir / "m/b.mp3", Song("B"));
  std::this_thread::sleep_for(800ms);
  watch.Signal(SIGINT);
  EXPECT_EQ(watch.Wait(), 0);
  EXPECT_EQ(watch.Err(), "");
  EXPECT_NE(test::ReadFile(dir / "m/m.m3u").find("b.mp3"), std::string::npos);
}

}  // namespace
}  // namespace ondrill
