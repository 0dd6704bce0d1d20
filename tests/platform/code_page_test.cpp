#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace ondrill {
namespace {

TEST(CodePage, Utf16ToUtf8CoversAllLengthsAndPairs) {
  EXPECT_EQ(Utf16ToUtf8(u"Caf\u00e9"), "Caf\xC3\xA9");
  EXPECT_EQ(Utf16ToUtf8(u"\u20ac"), "\xE2\x82\xAC");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F3B5"), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(Utf16ToUtf8(u""), "");
}

TEST(CodePage, LoneSurrogatesBecomeTheDefaultCharacter) {
  const char16_t high[] = {u'a', 0xD800, u'b', 0};
  const char16_t low[] = {0xDC00, 0};
  const char16_t trailingHigh[] = {u'x', 0xDBFF, 0};
  EXPECT_EQ(Utf16ToUtf8(high), "a?b");
  EXPECT_EQ(Utf16ToUtf8(low), "?");
  EXPECT_EQ(Utf16ToUtf8(trailingHigh), "x?");
}

TEST(CodePage, Windows1252MapsWesternCharactersAndReplacesTheRest) {
  EXPECT_EQ(Utf16ToWindows1252(u"Caf\u00e9"), "Caf\xE9");
  EXPECT_EQ(Utf16ToWindows1252(u"\u20ac\u2122\u0178"), "\x80\x99\x9F");
  EXPECT_EQ(Utf16ToWindows1252(u"\u0416"), "?");            // Cyrillic: not in the code page
  EXPECT_EQ(Utf16ToWindows1252(u"\U0001F3B5x"), "?x");      // one character, one '?'
  EXPECT_EQ(Utf16ToWindows1252(u"\u0081\u0080"), "\x81?");  // an undefined byte; a C1 control
}

TEST(CodePage, RoundTripsThroughBothCodePages) {
  EXPECT_EQ(Windows1252ToUtf16("Caf\xE9 \x80"), u"Caf\u00e9 \u20ac");
  EXPECT_EQ(Utf8ToUtf16("Caf\xC3\xA9"), u"Caf\u00e9");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8E\xB5"), u"\U0001F3B5");
}

TEST(CodePage, BrokenUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\ufffd");
  EXPECT_EQ(Utf8ToUtf16("\xFF"
                        "b"),
            u"\ufffd"
            u"b");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\ufffd");      // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\ufffd");  // encoded surrogate
}

#ifndef _WIN32
// Windows: platform_win32_test.cpp.
TEST(CodePage, SystemCodePageOfThisHost) {
  EXPECT_EQ(Utf16ToSystem(u"\u00e9"), "\xC3\xA9");
  EXPECT_EQ(SystemToUtf16("\xC3\xA9"), u"\u00e9");
  EXPECT_EQ(Latin1ToSystem("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
}
#endif

}  // namespace
}  // namespace ondrill
