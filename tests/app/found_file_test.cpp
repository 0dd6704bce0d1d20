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

// A watch update keeps most entries where they are and replaces a few
// folders, round after round, each by fewer, as many or more entries (the
// entries between them move both ways at once): the list stays the model's,
// across the rounds that pack it anew once the dropped bytes outweigh the
// rest, and an unfinished splice changes nothing.
TEST(FileList, ASpliceKeepsRangesAndAddsNewEntriesRoundAfterRound) {
  struct TEntry {
    std::string Listed, Found;
    bool Plain = false;
  };
  using TModel = std::vector<TEntry>;
  TFileList list;
  TModel model;
  for (size_t i = 0; i < 3000; ++i) {
    model.push_back({i % 2 == 0 ? PathOf(i) : "Proper " + PathOf(i), PathOf(i), i % 3 == 0});
    list.push_back({model.back().Listed, model.back().Found, model.back().Plain});
  }
  const size_t kAdded[] = {0, 1, 10, 25, 3};
  for (size_t round = 0; round < 200; ++round) {
    {
      TFileList::TSplice unfinished(list);
      unfinished.Keep(0, 1);
      unfinished.Add({"/unfinished.mp3", "/unfinished.mp3"});
    }
    ASSERT_EQ(list.size(), model.size());
    // Three folders of ten, mostly near the last round's: what is dropped
    // soon outweighs the rest.
    const size_t near = round % 5 == 0 ? (round * 7919) % (model.size() - 100) : 100 + round % 3;
    const size_t firsts[] = {near, near + 30 + round % 7, model.size() - 10 - round % 4};
    TFileList::TSplice splice(list);
    TModel next;
    size_t at = 0;
    for (size_t place = 0; place < 3; ++place) {
      const size_t first = firsts[place];
      splice.Keep(at, first);
      next.insert(next.end(), model.begin() + static_cast<std::ptrdiff_t>(at),
                  model.begin() + static_cast<std::ptrdiff_t>(first));
      splice.Drop(first, first + 10);
      at = first + 10;
      for (size_t k = 0; k < kAdded[(round + place) % 5]; ++k) {
        const std::string found = "/music/round " + std::to_string(round) + "/" +
                                  std::to_string(place) + std::to_string(k) +
                                  std::string(k * 100, 'x') + ".mp3";
        next.push_back({k == 3 ? found : "Listed " + found, found, k % 2 == 0});
        splice.Add({next.back().Listed, next.back().Found, next.back().Plain});
      }
    }
    splice.Keep(at, model.size());
    next.insert(next.end(), model.begin() + static_cast<std::ptrdiff_t>(at), model.end());
    splice.Finish();
    model = std::move(next);
    ASSERT_EQ(list.size(), model.size()) << round;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(list[i].Listed, model[i].Listed) << round << ' ' << i;
      ASSERT_EQ(list[i].FoundPath, model[i].Found) << round << ' ' << i;
      ASSERT_EQ(list[i].PlainFile, model[i].Plain) << round << ' ' << i;
    }
  }
}

}  // namespace
}  // namespace ondrill
