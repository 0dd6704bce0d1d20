#include <gtest/gtest.h>

#include <array>

#include "platform/input_file.h"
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

TEST(InputFile, MissingFilesAndFoldersOpenAsNothing) {
  test::TempDir dir;
  for (const std::string& path : {dir / "missing.mp3", dir.Path()}) {
    InputFile file(path);
    char byte = 0;
    EXPECT_FALSE(file.IsOpen()) << path;
    EXPECT_EQ(file.Size(), 0);
    EXPECT_EQ(file.ReadAt(0, &byte, 1), 0u);
  }
}

}  // namespace
}  // namespace ondrill
