#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/found_file.h"

namespace ondrill {
namespace {

std::string PathOf(size_t i) {
  std::string path = "/music/Artist ";
  path += std::to_string(i % 97);
  path += "/Album/";
  path += std::to_string(i);
  return path + ".mp3";
}

// Enough entries to fill many blocks, the later ones taken from the system's
// mapping; views taken early must survive all that growth.
TEST(FileList, KeepsEveryEntryAndItsViewsAsItGrows) {
  TFileList list;
  list.push_back({"/music/First.mp3", "/music/FIRST.MP3"});
  const TFoundFile first = list[0];
  std::vector<std::string> expected;
  for (size_t i = 0; i < 60000; ++i) {
    expected.push_back(PathOf(i));
    if (i % 3 == 0) {
      list.push_back({"Proper " + expected.back(), expected.back(), i % 2 == 0});
    } else {
      list.push_back({expected.back(), expected.back(), i % 2 == 0});
    }
  }
  list.push_back({std::string(3 << 20, 'x') + ".mp3", "/huge"});  // larger than any block
  ASSERT_EQ(list.size(), 60002u);
  EXPECT_EQ(first.Listed, "/music/First.mp3");
  EXPECT_EQ(first.FoundPath, "/music/FIRST.MP3");
  for (size_t i = 0; i < expected.size(); ++i) {
    const TFoundFile file = list[i + 1];
    ASSERT_EQ(file.FoundPath, expected[i]) << i;
    ASSERT_EQ(file.Listed, i % 3 == 0 ? "Proper " + expected[i] : expected[i]) << i;
    ASSERT_EQ(file.PlainFile, i % 2 == 0) << i;
  }
  EXPECT_EQ(list.back().Listed.size(), (3u << 20) + 4);
  EXPECT_EQ(list.back().FoundPath, "/huge");

  size_t seen = 0;
  for (const TFoundFile file : list) seen += file.FoundPath.empty() ? 0 : 1;
  EXPECT_EQ(seen, list.size());
}

TEST(FileList, ACopyOwnsItsBytesAndGrowsOnItsOwn) {
  auto list = std::make_unique<TFileList>();
  for (size_t i = 0; i < 5000; ++i) list->push_back({PathOf(i) + "!", PathOf(i)});
  TFileList copy = *list;
  list.reset();  // the copy's views must not lead into the freed list
  copy.push_back({"", ""});
  ASSERT_EQ(copy.size(), 5001u);
  for (size_t i = 0; i < 5000; ++i) {
    ASSERT_EQ(copy[i].Listed, PathOf(i) + "!");
    ASSERT_EQ(copy[i].FoundPath, PathOf(i));
  }
  EXPECT_TRUE(copy.back().Listed.empty());
  EXPECT_TRUE(copy.back().FoundPath.empty());

  TFileList assigned = {{"a", "b"}};
  assigned = copy;
  EXPECT_EQ(assigned.size(), copy.size());
  EXPECT_EQ(assigned[4999].Listed, copy[4999].Listed);
  assigned.clear();
  EXPECT_TRUE(assigned.empty());
  assigned.push_back({"c", "c"});
  EXPECT_EQ(assigned[0].Listed, "c");
}

// A watch update keeps most entries where they are and replaces a few,
// round after round: the list stays the model's, across the rounds that pack
// it anew once the dropped bytes outweigh the rest, and an unfinished splice
// changes nothing.
TEST(FileList, ASpliceKeepsRangesAndAddsNewEntriesRoundAfterRound) {
  TFileList list;
  std::vector<std::pair<std::string, std::string>> model;  // listed, found
  for (size_t i = 0; i < 3000; ++i) {
    model.emplace_back(i % 2 == 0 ? PathOf(i) : "Proper " + PathOf(i), PathOf(i));
    list.push_back({model.back().first, model.back().second});
  }
  for (size_t round = 0; round < 200; ++round) {
    // A folder of ten replaced by eleven, mostly the last round's: what is
    // dropped soon outweighs the rest.
    const size_t first = round % 5 == 0 ? (round * 7919) % (model.size() - 10) : 100 + round % 3;
    {
      TFileList::TSplice dropped(list);
      dropped.Keep(0, 1);
    }
    ASSERT_EQ(list.size(), model.size());
    TFileList::TSplice splice(list);
    splice.Keep(0, first);
    std::vector<std::pair<std::string, std::string>> added;
    for (size_t k = 0; k < 11; ++k) {
      const std::string found = "/music/round " + std::to_string(round) + "/" + std::to_string(k) +
                                std::string(k * 400, 'x') + ".mp3";
      added.emplace_back(k == 3 ? found : "Listed " + found, found);
      splice.Add({added.back().first, added.back().second, k % 2 == 0});
    }
    splice.Drop(first, first + 10);
    splice.Keep(first + 10, model.size());
    splice.Finish();
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(first),
                model.begin() + static_cast<std::ptrdiff_t>(first + 10));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
    ASSERT_EQ(list.size(), model.size()) << round;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(list[i].Listed, model[i].first) << round << ' ' << i;
      ASSERT_EQ(list[i].FoundPath, model[i].second) << round << ' ' << i;
    }
    EXPECT_TRUE(list[first].PlainFile);
    EXPECT_FALSE(list[first + 1].PlainFile);
  }
}

}  // namespace
}  // namespace ondrill
