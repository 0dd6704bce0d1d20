// The search reads each folder once; what it finds and reports must be what a
// walk listing the folder once per pattern, and once more for its subfolders,
// finds and reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/format_table.h"
#include "platform/directory.h"
#include "platform/path_helpers.h"
#include "search/folder_scan.h"
#include "search/proper_case.h"
#include "support/recording_events.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// The walk with a listing of its own for every pattern and for the subfolders.
class PerPatternWalk {
 public:
  // The walk keeps references to the options, patterns and events, so all three must outlive it.
  PerPatternWalk(const Options& options, const TSearchPatterns& patterns, TEngineEvents& events)
      : options_(options), patterns_(patterns), events_(events) {}

  void Folder(const std::string& folder) {
    // Each folder's identity stays on `path_` while it is walked. A folder whose identity is
    // already there is an ancestor reached again through a link, such as the tree's `loop` or
    // `Loop.mp3`, and it is left without a FolderEntered. A folder with no identity is walked
    // without this check.
    const auto identity = IdentityOfDirectory(folder);
    if (identity && std::find(path_.begin(), path_.end(), *identity) != path_.end()) return;
    if (identity) path_.push_back(*identity);
    events_.FolderEntered(folder);
    // `folder` must not be empty; a slash is added only when missing, so "x" and "x/" give the
    // same paths.
    const std::string dir = folder.back() == '/' ? folder : folder + '/';
    // Each slot gets one Idle, then one listing per wildcard, a FilesFound after each file and one
    // more when the slot ends. Two wildcards finding 2 files and then 1, from a total of 0, give
    // counts 1, 2, 3, 3.
    for (const std::vector<std::string>& slot : patterns_) {
      events_.Idle();
      for (const std::string& wildcard : slot) {
        for (const DirEntry& entry : ListDirectory(dir, wildcard, /*withSizes=*/true)) {
          // Only an entry whose attributes are exactly kAttrDirectory is passed over, as a folder
          // named like a match rather than a find.
          if (entry.Attributes == kAttrDirectory) continue;
          const std::string found = dir + entry.Name;
          std::string listed = found;
          ++count_;
          // The found path keeps the name as listed; only the shown name goes through the caser,
          // which is given both.
          if (options_.ProperCase) listed = caser_.Apply(listed, found);
          // Finds are ordered folder by folder, slot by slot, wildcard by wildcard, then in
          // listing order, so a file matched by two wildcards is found twice.
          found_.push_back({listed, found});
          events_.FilesFound(count_);
        }
      }
      events_.FilesFound(count_);
    }
    // Subfolders come from one more listing made after every slot, so a folder's own files precede
    // its subfolders'. "." and ".." are skipped so the folder and its parent are not walked again.
    for (const DirEntry& entry : ListDirectory(dir, "*.*", /*withSizes=*/true)) {
      if ((entry.Attributes & kAttrDirectory) != 0 && entry.Name != "." && entry.Name != "..") {
        Folder(dir + entry.Name);
      }
    }
    // Popping keeps only ancestors on the path, so a folder reached by two routes that do not
    // loop, like folders[2] and its link, is walked once for each route.
    if (identity) path_.pop_back();
  }

  TFileList found_;

 private:
  const Options& options_;
  const TSearchPatterns& patterns_;
  TEngineEvents& events_;
  // A running total over the whole walk that is never reset per folder, because the reported
  // counts are totals.
  int32_t count_ = 0;
  std::vector<DirIdentity> path_;
  TProperCaser caser_;
};

// A tree of mixed-case names, hidden files, folders named like matches, links
// to files and folders, a loop, a dangling link; the same for the same seed.
void MakeTree(const std::string& root, unsigned seed) {
  std::mt19937 random(seed);
  const auto pick = [&](const std::vector<std::string>& from) {
    // `from` must not be empty; the index is drawn from 0 to size - 1.
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  const std::vector<std::string> stems = {"a",  "B", "song", "Song", ".hidden", "_x",  "Ab", "aB",
                                          "10", "9", "z z",  "[1]",  "mp3",     "a*b", "ü"};
  const std::vector<std::string> tails = {".mp3", ".MP3", ".Mp3",  ".mp3.bak", ".wma", ".WMA",
                                          ".ogg", ".Ogg", ".flac", ".aac",     ".AAC", ".m4a",
                                          ".M4A", ".ape", ".txt",  "",         ".mp",  ".mp33"};
  std::vector<std::string> folders = {root};
  // Breadth first over a list that grows while it is read. The cap of 40 is checked once per
  // parent, so up to 42 folders can result. The root always gets 3, so folders[1] to folders[3]
  // exist for the links below.
  for (size_t i = 0; i < folders.size() && folders.size() < 40; ++i) {
    const int subfolders = i == 0 ? 3 : std::uniform_int_distribution<int>(0, 3)(random);
    for (int s = 0; s < subfolders; ++s) {
      // Folders named like matches are walked but never listed.
      folders.push_back(folders[i] + "/" + pick(stems) + pick({"", ".mp3", ".OGG", " dir"}) +
                        std::to_string(s));
      test::MakeDirs(folders.back());
    }
  }
  for (const std::string& folder : folders) {
    const int files = std::uniform_int_distribution<int>(0, 12)(random);
    // Picking the same name twice rewrites one empty file, so a folder holds at most 12 files.
    for (int f = 0; f < files; ++f) test::WriteFile(folder + "/" + pick(stems) + pick(tails), "");
  }
  const auto link = [](const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
  };
  link(root + "/missing.mp3", folders[1] + "/dead.mp3");
  // folders[2] is also reached through a link in folders[3] that is named like an MP3.
  link(folders[2], folders[3] + "/linked folder.MP3");
  link(root, folders.back() + "/loop");
  link(root, root + "/Loop.mp3");
  for (const std::string& folder : folders) {
    // The first "*.mp3" entry, when it is not a folder, gets a link named "link to ..." that
    // matches the same pattern. When the first entry is a folder, no link is made.
    const auto entries = ListDirectory(folder + "/", "*.mp3");
    if (!entries.empty() && (entries[0].Attributes & kAttrDirectory) == 0) {
      link(folder + "/" + entries[0].Name, folder + "/link to " + entries[0].Name);
    }
  }
}

TEST(OneListingPerFolder, FindsAndReportsWhatAListingPerPatternFinds) {
  test::TempDir dir;
  MakeTree(dir.Path(), 2024);

  Options all;
  for (const TFormatInfo& format : kFormats) all.FormatFlags.*format.Flag = true;
  Options properCase;
  properCase.ProperCase = true;
  properCase.PathMode = TPathMode::pmCut;
  properCase.FormatFlags.Mp3 = properCase.FormatFlags.Ogg = true;
  const Options plain;
  const struct {
    const Options& options;
    TSearchPatterns patterns;
  } cases[] = {
      {all, SearchPatternsOf(all.FormatFlags)},
      {properCase, SearchPatternsOf(properCase.FormatFlags)},
      {plain, {{"*A*.M?3"}, {"*"}, {"?.*"}}},
      {plain, {}},
  };

  for (const auto& [options, patterns] : cases) {
    test::RecordingEvents expectedEvents;
    PerPatternWalk walk(options, patterns, expectedEvents);
    walk.Folder(dir.Path());

    test::RecordingEvents events;
    TMusicSearch search;
    const TStopToken stop;
    search.Run(options, patterns, dir.Path(), events, stop);

    ASSERT_EQ(search.Found().size(), walk.found_.size());
    for (size_t i = 0; i < walk.found_.size(); ++i) {
      EXPECT_EQ(search.Found()[i].Listed, walk.found_[i].Listed) << i;
      EXPECT_EQ(search.Found()[i].FoundPath, walk.found_[i].FoundPath) << i;
    }
    EXPECT_EQ(events.Folders, expectedEvents.Folders);
    EXPECT_EQ(events.Counts, expectedEvents.Counts);
    EXPECT_EQ(events.Idles, expectedEvents.Idles);
  }
  // The tree holds what the comparison is about.
  EXPECT_GT(ListDirectory(dir.Path() + "/", "*.*").size(), 5u);
}

TEST(OneListingPerFolder, EachPatternTakesWhatItsOwnListingGives) {
  test::TempDir dir;
  MakeTree(dir.Path(), 7);
  const TFolderListing listing(dir.Path() + "/");
  for (const char* pattern : {"*.mp3", "*.MP3", "*.m4a", "*", "*.*", "?.*", "*a*", "[1]*", "x"}) {
    const auto expected = ListDirectory(dir.Path() + "/", pattern, /*withSizes=*/false);
    std::vector<DirEntry> taken;
    listing.ForEachMatching(pattern, [&taken](std::string_view name, uint32_t attributes, bool) {
      taken.push_back({std::string(name), attributes, 0});
      return true;
    });
    ASSERT_EQ(taken.size(), expected.size()) << pattern;
    for (size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].Name, expected[i].Name) << pattern;
      EXPECT_EQ(taken[i].Attributes, expected[i].Attributes) << pattern;
    }
    // And the names are those a listing of the folder by other means gives,
    // matched and put in the listing order.
    std::vector<std::string> reference = {".", ".."};
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      reference.push_back(entry.path().filename().string());
    }
    std::erase_if(reference,
                  [&](const std::string& name) { return !WildcardMatch(pattern, name); });
    std::sort(reference.begin(), reference.end(), ListingOrderLess);
    std::vector<std::string> names;
    for (const DirEntry& entry : taken) names.push_back(entry.Name);
    EXPECT_EQ(names, reference) << pattern;
  }
}

}  // namespace
}  // namespace ondrill
