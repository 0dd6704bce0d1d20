#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Distinct bytes at every position, so a range served from the wrong place shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

std::string ID3Header(uint32_t bodySize) {
  return std::string("ID3\3\0\0", 6) + static_cast<char>((bodySize >> 21) & 0x7F) +
         static_cast<char>((bodySize >> 14) & 0x7F) + static_cast<char>((bodySize >> 7) & 0x7F) +
         static_cast<char>(bodySize & 0x7F);
}

std::string Read(FileBytes& bytes, int64_t position, size_t count) {
  std::string out(count, '\0');
  out.resize(bytes.ReadAt(position, out.data(), count));
  return out;
}

// Every kind of range of files of every layout gives the file's bytes: the
// start, the end, the middle, ranges across their borders and past the end.
TEST(FileBytes, EveryRangeGivesTheBytesOfTheFile) {
  constexpr int64_t kHead = FileBytes::kHeadSize;
  constexpr int64_t kTail = FileBytes::kTailSize;
  struct Layout {
    const char* name;
    std::string bytes;
  };
  std::string longTag = Pattern(300'000);
  longTag.replace(0, 10, ID3Header(200'000));
  std::string tagToTheEnd = Pattern(300'000);
  tagToTheEnd.replace(0, 10, ID3Header(290'000));
  const Layout layouts[] = {
      {"empty", ""},
      {"small", Pattern(1000)},
      {"start and end together", Pattern(kHead + kTail)},
      {"one byte more", Pattern(kHead + kTail + 1)},
      {"large", Pattern(400'000)},
      {"tag longer than the start", longTag},
      {"tag nearly to the end", tagToTheEnd},
  };
  test::TempDir dir;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const auto size = static_cast<int64_t>(layout.bytes.size());
    test::WriteFile(dir / "a.mp3", layout.bytes);
    FileBytes fromFile(dir / "a.mp3");
    FileBytes fromMemory = FileBytes::FromMemory(layout.bytes);
    for (FileBytes* bytes : {&fromFile, &fromMemory}) {
      ASSERT_TRUE(bytes->IsOpen());
      EXPECT_EQ(bytes->Size(), size);
      const struct {
        int64_t position;
        size_t count;
      } ranges[] = {{0, 10},
                    {size - 128, 128},
                    {size - 3586, 3458},
                    {size / 2, 3458},
                    {kHead - 5, 10},
                    {210'010, 3458},
                    {size - kTail - 5, 10},
                    {0, static_cast<size_t>(size)},
                    {size - 3, 10},
                    {size, 1},
                    {-1, 4},
                    {5, 0}};
      for (const auto& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.position << " +" << range.count);
        const std::string expected =
            range.position < 0 || range.position > size
                ? std::string()
                : layout.bytes.substr(static_cast<size_t>(range.position), range.count);
        EXPECT_EQ(Read(*bytes, range.position, range.count), expected);
      }
      // A count that would pass the end of the address space is clipped to the file.
      if (size > 1) {
        std::string all(static_cast<size_t>(size), '\0');
        EXPECT_EQ(bytes->ReadAt(1, all.data(), SIZE_MAX), static_cast<size_t>(size - 1));
      }
    }
  }
}

// The start and the end are each read once: bytes changed on disk after the
// first read there are not seen in them, while the middle is read anew.
TEST(FileBytes, StartAndEndAreReadOnceEach) {
#ifdef _WIN32
  GTEST_SKIP() << "a file held open cannot be rewritten there, which is how this is seen";
#endif
  test::TempDir dir;
  const std::string before = Pattern(400'000);
  test::WriteFile(dir / "a.mp3", before);
  FileBytes bytes(dir / "a.mp3");
  EXPECT_EQ(Read(bytes, 0, 10), before.substr(0, 10));
  EXPECT_EQ(Read(bytes, 400'000 - 128, 128), before.substr(400'000 - 128));

  const std::string after(400'000, 'x');
  test::WriteFile(dir / "a.mp3", after);
  EXPECT_EQ(Read(bytes, 1000, 3458), before.substr(1000, 3458));
  EXPECT_EQ(Read(bytes, 400'000 - 3586, 3458), before.substr(400'000 - 3586, 3458));
  EXPECT_EQ(Read(bytes, 200'000, 4), "xxxx");

  // A file no bigger than start and end together arrives in one read.
  const std::string small = Pattern(50'000);
  test::WriteFile(dir / "b.mp3", small);
  FileBytes whole(dir / "b.mp3");
  EXPECT_EQ(Read(whole, 50'000 - 128, 128), small.substr(50'000 - 128));
  test::WriteFile(dir / "b.mp3", std::string(50'000, 'x'));
  EXPECT_EQ(Read(whole, 0, 50'000), small);
}

// The tag that the start declares is read whole with the audio behind it.
TEST(FileBytes, ALongTagIsReadWithTheAudioBehindIt) {
#ifdef _WIN32
  GTEST_SKIP() << "a file held open cannot be rewritten there, which is how this is seen";
#endif
  test::TempDir dir;
  std::string before = Pattern(1'000'000);
  before.replace(0, 10, ID3Header(300'000));
  test::WriteFile(dir / "a.mp3", before);
  FileBytes bytes(dir / "a.mp3");
  EXPECT_EQ(Read(bytes, 0, 10), before.substr(0, 10));
  EXPECT_EQ(Read(bytes, 300'010, 3458), before.substr(300'010, 3458));
  test::WriteFile(dir / "a.mp3", std::string(1'000'000, 'x'));
  EXPECT_EQ(Read(bytes, 10, 300'000), before.substr(10, 300'000));
  EXPECT_EQ(Read(bytes, 300'010 + FileBytes::kAfterTagSize, 4), "xxxx");
}

TEST(FileBytes, WhatCannotBeOpenedHasNoBytes) {
  test::TempDir dir;
  for (const std::string& path : {dir / "missing.mp3", dir.Path(), std::string()}) {
    FileBytes bytes(path);
    EXPECT_FALSE(bytes.IsOpen()) << path;
    EXPECT_EQ(bytes.Size(), 0);
    EXPECT_EQ(Read(bytes, 0, 10), "");
  }
}

}  // namespace
}  // namespace ondrill
