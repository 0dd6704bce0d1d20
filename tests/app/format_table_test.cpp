/*
 * Checks that ReaderFor picks a reader by the name's extension in any letter case, and that no
 * listed extension ends another, since ReaderFor takes the first row that matches.
 */
#include "app/format_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ondrill {
namespace {

TEST(FormatTable, TheExtensionPicksTheReadersInAnyLetterCase) {
  using enum TReaderKind;
  // Only the end of the name counts: a.ogg.mp3 is MPEG, while a.mp3.bak, a bare mp3, a trailing
  // dot and an empty name have no reader.
  const struct {
    const char* name;
    TReaderKind reader;
  } cases[] = {
      {"a.mp3", rkMpeg},     {"/m/A.MP3", rkMpeg}, {"a.ogg.mp3", rkMpeg}, {"a.ogg", rkOgg},
      {"a.Oga", rkOgg},      {"a.aac", rkAac},     {"a.M4A", rkTagLib},   {"a.aiff", rkTagLib},
      {"a.AIF", rkTagLib},   {"a.flac", rkTagLib}, {"a.wma", rkTagLib},   {"a.ape", rkTagLib},
      {"a.opus", rkTagLib},  {"a.wv", rkTagLib},   {"a.mpc", rkTagLib},   {"a.wav", rkTagLib},
      {"a.mp3.bak", rkNone}, {"mp3", rkNone},      {"a.mp4", rkNone},     {"a.", rkNone},
      {"", rkNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ReaderFor(c.name), c.reader) << c.name;
}

// ReaderFor takes the first row whose extension ends the name.
TEST(FormatTable, NoExtensionEndsAnother) {
  std::vector<std::string> extensions;
  for (const TFormatInfo& format : kFormats) {
    for (const char* pattern : {format.Pattern, format.AlsoListed}) {
      // pattern + 1 skips the first character of each pattern before comparing.
      if (pattern != nullptr) extensions.emplace_back(pattern + 1);
    }
  }
  for (const std::string& a : extensions) {
    for (const std::string& b : extensions) {
      // Skipped by address, so each entry is spared only against itself; the same extension in two
      // rows still fails.
      if (&a == &b) continue;
      EXPECT_FALSE(EndsWithIgnoringAsciiCase(a, b)) << a << " ends with " << b;
    }
  }
}

}  // namespace
}  // namespace ondrill
