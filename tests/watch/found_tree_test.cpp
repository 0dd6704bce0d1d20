#include "watch/found_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "watch/tree_watcher.h"

namespace ondrill {
namespace {

namespace fs = std::filesystem;

TEST(WalkOrder, FoldersGoAsTheWalkEntersThem) {
  // Each pair in the walk's order: a folder before those below it, siblings
  // by name with ASCII letters folded, whatever the bytes of the separator.
  const std::pair<const char*, const char*> inOrder[] = {
      {"/m", "/m/a"},
      {"/m/a", "/m/B"},
      {"/m/B", "/m/c"},
      {"/m/Rock", "/m/Rock/Live"},
      {"/m/Rock/Live", "/m/Rock Live"},  // the folder's subtree before a longer sibling
      {"/m/Rock/Zz/deep", "/m/Rock!"},
      {"/m/ABC", "/m/abc"},  // the same letters: plain bytes
      {"/m/a/b", "/m/a-b"},  // by name: "-" sorts before "/" in the text
  };
  for (const auto& [a, b] : inOrder) {
    EXPECT_TRUE(WalkOrderLess(a, b)) << a << " < " << b;
    EXPECT_FALSE(WalkOrderLess(b, a)) << b << " < " << a;
  }
  EXPECT_FALSE(WalkOrderLess("/m/a", "/m/a"));
}

void Write(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  test::WriteFile(path, "x");
}

class FoundTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options.FormatFlags = {};
    options.FormatFlags.Mp3 = options.FormatFlags.Ogg = true;
    for (const char* file :
         {"a.mp3", "z.ogg", "Rock/Live/01.mp3", "Rock/Live/02.ogg", "Rock/Studio/1.mp3",
          "Rock Live/x.mp3", "pop/b.mp3", "pop/Deep/c.mp3", "Zed/y.mp3"}) {
      Write(root + "/" + file);
    }
    Write(dir / "album/1.mp3");
    Write(dir / "album/CD 2/2.mp3");
    Write(dir / "album/cover.jpg");
  }

  // What a whole search of the tree finds now.
  std::vector<std::string> Fresh() {
    TMusicSearch search;
    TEngineEvents quiet;
    search.Run(options, root, quiet, TStopToken());
    return Paths(search.Found());
  }
  static std::vector<std::string> Paths(const TFileList& files) {
    std::vector<std::string> paths;
    for (const TFoundFile& file : files) {
      paths.push_back(std::string(file.Listed) + "|" + std::string(file.FoundPath) +
                      (file.PlainFile ? "|plain" : ""));
    }
    return paths;
  }

  test::TempDir dir;
  std::string root = dir / "m";
  Options options;
  const TStopToken go{};  // never requested
};

// The listed text as the options shape it: as found, or proper-cased and cut
// at the mount point.
class FoundTreeSpliceTest : public FoundTreeTest, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(ListedForms, FoundTreeSpliceTest, ::testing::Bool());

TEST_P(FoundTreeSpliceTest, AfterEachKindOfChangeTheSplicedListIsTheWholeSearchs) {
  options.ProperCase = GetParam();
  options.PathMode = GetParam() ? TPathMode::pmCut : TPathMode::pmNone;
  const auto mp3OrOgg = [](const std::string& name) {
    const auto ext = fs::path(name).extension();
    return ext == ".mp3" || ext == ".ogg";
  };
  TTreeWatcher watcher(root, mp3OrOgg);
  watcher.WatchTree();
  TFoundTree tree(root);
  TEngineEvents quiet;
  {
    TMusicSearch search;
    ASSERT_TRUE(tree.Update(options, TTreeChanges{}, search, quiet, go));
  }
  ASSERT_EQ(Paths(tree.Files()), Fresh());

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> touched;  // folders the update searches again
    std::vector<std::string> untouched;
  };
  const std::string m = root;
  const Step steps[] = {
      {"add a file between formats",
       [&] { Write(m + "/Rock/Live/03.mp3"); },
       {m + "/Rock/Live"},
       {m + "/Rock/Studio", m}},
      {"add a file at the root", [&] { Write(m + "/b.ogg"); }, {m}, {m + "/pop"}},
      {"remove a file", [&] { fs::remove(m + "/pop/b.mp3"); }, {m + "/pop"}, {m + "/pop/Deep"}},
      {"rename a file", [&] { fs::rename(m + "/Zed/y.mp3", m + "/Zed/0.mp3"); }, {m + "/Zed"}, {}},
      {"a file into a folder that had none",
       [&] {
         fs::create_directories(m + "/Rock/Empty");
         Write(m + "/Rock/Empty/e.mp3");
       },
       {m + "/Rock/Empty"},
       {m + "/Rock/Live"}},
      {"rename a folder",
       [&] { fs::rename(m + "/Rock/Live", m + "/Rock/Alive"); },
       {m + "/Rock/Alive", m + "/Rock/Live"},
       {m + "/Rock/Studio"}},
      {"copy in an album with a disc folder",
       [&] { fs::copy(dir / "album", m + "/pop/Album", fs::copy_options::recursive); },
       {m + "/pop/Album", m + "/pop/Album/CD 2"},
       {m + "/pop", m + "/pop/Deep"}},
      {"move an album out",
       [&] { fs::rename(m + "/pop/Album", dir / "away"); },
       {m + "/pop/Album/CD 2"},
       {m + "/pop"}},
      {"move it back elsewhere",
       [&] { fs::rename(dir / "away", m + "/Rock/Album"); },
       {m + "/Rock/Album/CD 2"},
       {m + "/Rock"}},
      {"changes in a folder and below it at once",
       [&] {
         Write(m + "/Rock/Album/3.mp3");
         fs::remove_all(m + "/Rock/Album/CD 2");
         fs::create_directories(m + "/Rock/Album/CD 3");
         Write(m + "/Rock/Album/CD 3/4.ogg");
       },
       {m + "/Rock/Album", m + "/Rock/Album/CD 3"},
       {m + "/Rock/Alive"}},
      {"remove a folder", [&] { fs::remove_all(m + "/Rock"); }, {m + "/Rock/Studio"}, {m}},
      {"a name in another letter case",
       [&] { Write(m + "/ZED/q.mp3"); },
       {m + "/ZED"},
       {m + "/Zed"}},
  };
  for (const Step& step : steps) {
    step.change();
    const TWatchNews news = watcher.ReadEvents();
    ASSERT_TRUE(news.Changed) << step.what;
    TTreeChanges changes{false, news.Folders, news.Subtrees, {}, false};
    TMusicSearch search;
    ASSERT_TRUE(tree.Update(options, changes, search, quiet, go)) << step.what;
    EXPECT_FALSE(tree.WhollySearched()) << step.what;
    EXPECT_EQ(Paths(tree.Files()), Fresh()) << step.what;
    for (const auto& folder : step.touched)
      EXPECT_TRUE(tree.Touched(folder)) << step.what << folder;
    for (const auto& folder : step.untouched) {
      EXPECT_FALSE(tree.Touched(folder)) << step.what << ' ' << folder;
    }
  }
}

TEST_F(FoundTreeTest, AFolderReachedTwiceIsSearchedWhole) {
  TTreeWatcher watcher(root,
                       [](const std::string& n) { return fs::path(n).extension() == ".mp3"; });
  watcher.WatchTree();
  EXPECT_FALSE(watcher.Aliased());
  // A link to a folder of the tree: its events name one path of two.
  fs::create_directory_symlink(root + "/pop", root + "/Pop again");
  const TWatchNews news = watcher.ReadEvents();
  EXPECT_TRUE(news.Changed);
  EXPECT_TRUE(watcher.Aliased());
  ASSERT_EQ(news.Subtrees.size(), 1u);

  // A link to a folder elsewhere is a folder of its own, made and gone.
  fs::remove(root + "/Pop again");
  TTreeWatcher linked(root, [](const std::string& n) { return fs::path(n).extension() == ".mp3"; });
  linked.WatchTree();
  fs::create_directory_symlink(dir / "album", root + "/Linked");
  const TWatchNews made = linked.ReadEvents();
  EXPECT_TRUE(made.Changed);
  EXPECT_EQ(made.Subtrees, std::vector<std::string>{root + "/Linked"});
  EXPECT_FALSE(linked.Aliased());
  fs::remove(root + "/Linked");
  const TWatchNews gone = linked.ReadEvents();
  EXPECT_TRUE(gone.Changed);
  EXPECT_EQ(gone.Subtrees, std::vector<std::string>{root + "/Linked"});
}

// Neither gives a folder a second path: a link back to a folder above it
// (which no search enters) and a folder renamed while events were lost.
TEST_F(FoundTreeTest, ALinkToAFolderAboveOrARenameUnseenIsNoSecondPath) {
  const auto mp3 = [](const std::string& n) { return fs::path(n).extension() == ".mp3"; };
  fs::create_directory_symlink(root, root + "/pop/Up");
  TTreeWatcher watcher(root, mp3);
  watcher.WatchTree();
  EXPECT_FALSE(watcher.Aliased());
  fs::create_directory_symlink(root + "/Rock", root + "/Rock/Live/Back");
  EXPECT_TRUE(watcher.ReadEvents().Changed);
  EXPECT_FALSE(watcher.Aliased());

  // Renamed with its events dropped (as in an overflow), then found by the
  // walk that follows one: its files' events name the new path.
  fs::rename(root + "/pop", root + "/Pop 2");
  alignas(8) char drained[4096];
  while (::read(watcher.Fd(), drained, sizeof drained) > 0) {
  }
  watcher.WatchTree();
  EXPECT_FALSE(watcher.Aliased());
  Write(root + "/Pop 2/Deep/new.mp3");
  fs::remove(root + "/Pop 2/b.mp3");
  const TWatchNews news = watcher.ReadEvents();
  EXPECT_EQ(news.Folders, (std::vector<std::string>{root + "/Pop 2/Deep", root + "/Pop 2"}));
  EXPECT_TRUE(news.Subtrees.empty());
}

TEST_F(FoundTreeTest, AStoppedSearchLeavesNothingKnownAndTheNextUpdateIsWhole) {
  TFoundTree tree(root);
  TEngineEvents quiet;
  TMusicSearch search;
  ASSERT_TRUE(tree.Update(options, TTreeChanges{}, search, quiet, go));
  Write(root + "/pop/new.mp3");
  // Stopped from within the walk, as a signal during the update would.
  TMusicSearch stopped;
  TStopToken stop;
  struct StopOnEnter : TEngineEvents {
    TStopToken* stop = nullptr;
    void FolderEntered(const std::string&) override { stop->Request(); }
  } stopper;
  stopper.stop = &stop;
  EXPECT_FALSE(tree.Update(options, TTreeChanges{false, {root + "/pop"}, {}, {}, false}, stopped,
                           stopper, stop));
  EXPECT_TRUE(tree.Files().empty());
  TMusicSearch again;
  ASSERT_TRUE(
      tree.Update(options, TTreeChanges{false, {root + "/pop"}, {}, {}, false}, again, quiet, go));
  EXPECT_TRUE(tree.WhollySearched());
  EXPECT_EQ(Paths(tree.Files()), Fresh());
}

// A playlist is looked at where the watch saw a file of its folder change,
// where its folder lies outside the tree, and where the watch cannot tell.
TEST_F(FoundTreeTest, TellsWhichPlaylistsMayHaveChanged) {
  TFoundTree tree(root);
  TEngineEvents quiet;
  TMusicSearch search;
  ASSERT_TRUE(tree.Update(options, TTreeChanges{}, search, quiet, go));
  TTreeChanges changes{false, {root + "/pop"}, {}, {root + "/rock"}, true};
  TMusicSearch part;
  ASSERT_TRUE(tree.Update(options, changes, part, quiet, go));
  EXPECT_TRUE(tree.OtherFileMayHaveChanged(root + "/rock/rock.m3u"));
  EXPECT_FALSE(tree.OtherFileMayHaveChanged(root + "/pop/pop.m3u"));
  EXPECT_TRUE(tree.OtherFileMayHaveChanged(dir / "lists/pop.m3u"));
  changes.OthersKnown = false;
  TMusicSearch unknown;
  ASSERT_TRUE(tree.Update(options, changes, unknown, quiet, go));
  EXPECT_TRUE(tree.OtherFileMayHaveChanged(root + "/pop/pop.m3u"));
}

}  // namespace
}  // namespace ondrill
