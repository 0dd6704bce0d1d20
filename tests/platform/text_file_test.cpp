#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

TEST(WriteLinesToFile, EveryLineEndsWithCrLfAndOldContentGoes) {
  test::TempDir dir;
  const std::string path = dir / "list.m3u";
  test::WriteFile(path, "an older and much longer content");
  WriteLinesToFile(path, {"a.mp3", "", "b \xE9.mp3"});
  EXPECT_EQ(test::ReadFile(path), "a.mp3\r\n\r\nb \xE9.mp3\r\n");
  WriteLinesToFile(path, {});
  EXPECT_EQ(test::ReadFile(path), "");
}

TEST(WriteLinesToFile, UnwritableNamesRaiseCannotCreateFile) {
  test::TempDir dir;
  for (const std::string& path : {dir / "missing/list.m3u", dir.Path()}) {
    try {
      WriteLinesToFile(path, {"x"});
      FAIL() << "no error for " << path;
    } catch (const OndrillError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + path + "\". ", 0), 0u)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace ondrill
