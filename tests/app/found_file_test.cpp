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

}  // namespace
}  // namespace ondrill
