#include <gtest/gtest.h>

#include <array>

#include "platform/input_file.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(InputFile, ReadsBlocksAtPositionsAndReportsShortReads) {
  test::TempDir dir;
  test::WriteFile(dir / "a.bin", "0123456789");
  InputFile file(dir / "a.bin");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 10);
  std::array<char, 4> block{};
  EXPECT_EQ(file.ReadAt(3, block.data(), block.size()), 4u);
  EXPECT_EQ(std::string(block.data(), 4), "3456");
  EXPECT_EQ(file.ReadAt(8, block.data(), block.size()), 2u);
  EXPECT_EQ(file.ReadAt(10, block.data(), block.size()), 0u);
  EXPECT_EQ(file.ReadAt(-1, block.data(), block.size()), 0u);
}

// Only regular files open, also through a link; nothing else can make a read
// wait. A name the search listed as a regular file may have become anything
// since: the same holds.
TEST(InputFile, OnlyRegularFilesOpen) {
  test::TempDir dir;
  test::WriteFile(dir / "regular.mp3", "abc");
#ifndef _WIN32
  test::MakeSymlink(dir / "regular.mp3", dir / "link.mp3");
  test::MakeFifo(dir / "fifo.mp3");
  test::MakeSocketFile(dir / "socket.mp3");
  test::MakeSymlink("/dev/zero", dir / "zero.mp3");
  test::MakeSymlink(dir.Path(), dir / "folder link.mp3");
#endif
  struct Case {
    std::string name;
    bool opens;
  };
  const Case cases[] = {
      {"regular.mp3", true},   //
      {"missing.mp3", false},  //
      {".", false},            // the folder itself
#ifndef _WIN32
      {"link.mp3", true},          // to the regular file
      {"fifo.mp3", false},         // would wait for a writer
      {"socket.mp3", false},       //
      {"zero.mp3", false},         // a link to a device that never ends
      {"folder link.mp3", false},  //
#endif
  };
  for (const TListedAs listed : {TListedAs::Unknown, TListedAs::RegularFile}) {
    for (const Case& c : cases) {
      const std::string label = c.name + (listed == TListedAs::RegularFile ? " (listed)" : "");
      InputFile file(dir / c.name, listed);
      char byte = 0;
      EXPECT_EQ(file.IsOpen(), c.opens) << label;
      EXPECT_EQ(file.Size(), c.opens ? 3 : 0) << label;
      EXPECT_EQ(file.ReadAt(0, &byte, 1), c.opens ? 1u : 0u) << label;
    }
  }
}

}  // namespace
}  // namespace ondrill
