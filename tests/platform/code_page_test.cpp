/*
 * Checks conversions between UTF-16, UTF-8, Windows-1252 and the host's system code page. Each
 * conversion is checked for well-formed input and for input it cannot represent. A lone surrogate
 * or an unmappable character becomes '?'. Broken UTF-8 read into UTF-16 becomes U+FFFD. Text that
 * may be either UTF-8 or Windows-1252 is kept if valid and otherwise converted as a whole.
 */
#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace ondrill {
namespace {

// The inputs need two, three and four UTF-8 bytes. The last needs a surrogate pair, which must be
// joined into one character.
TEST(CodePage, Utf16ToUtf8CoversAllLengthsAndPairs) {
  EXPECT_EQ(Utf16ToUtf8(u"Caf\u00e9"), "Caf\xC3\xA9");
  EXPECT_EQ(Utf16ToUtf8(u"\u20ac"), "\xE2\x82\xAC");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F3B5"), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(Utf16ToUtf8(u""), "");
}

// Each surrogate without its partner gives exactly one '?': a high one in the middle, a low one
// alone, and a high one at the end.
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
  // A character outside the BMP arrives as two UTF-16 units but gives a single '?'.
  EXPECT_EQ(Utf16ToWindows1252(u"\U0001F3B5x"), "?x");      // one character, one '?'
  EXPECT_EQ(Utf16ToWindows1252(u"\u0081\u0080"), "\x81?");  // an undefined byte; a C1 control
}

// The code page's own table of 0x80 to 0x9F, written out independently; the
// five undefined bytes stand for the control characters of their own value.
TEST(CodePage, Windows1252DecodesEachByteFrom80To9F) {
  // Index b - 0x80. Each byte is decoded alone, so an error affects only its own entry.
  constexpr char16_t kExpected[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
  };
  for (int b = 0x80; b <= 0x9F; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252ToUtf16(byte), std::u16string(1, kExpected[b - 0x80]))
        << "byte 0x" << std::hex << b;
  }
}

// Decoding only; the encoding direction is checked above.
TEST(CodePage, RoundTripsThroughBothCodePages) {
  EXPECT_EQ(Windows1252ToUtf16("Caf\xE9 \x80"), u"Caf\u00e9 \u20ac");
  EXPECT_EQ(Utf8ToUtf16("Caf\xC3\xA9"), u"Caf\u00e9");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8E\xB5"), u"\U0001F3B5");
}

// Each of these invalid inputs gives one U+FFFD, and the valid text after it survives: a cut-off
// sequence, a byte that cannot start one, an overlong form and an encoded surrogate.
TEST(CodePage, BrokenUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\ufffd");
  EXPECT_EQ(Utf8ToUtf16("\xFF"
                        "b"),
            u"\ufffd"
            u"b");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\ufffd");      // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\ufffd");  // encoded surrogate
}

// Text that is UTF-8 already stays byte for byte; anything else is read as
// Windows-1252 as a whole, so the result is always valid UTF-8.
TEST(CodePage, EightBitTextIsKeptAsUtf8OrReadAsWindows1252) {
  // valid is what IsValidUtf8 must say; utf8 is the exact output of the fallback conversion.
  struct Case {
    const char* name;
    std::string text;
    bool valid;
    std::string utf8;
  };
  const Case cases[] = {
      {"empty", "", true, ""},
      {"ASCII with controls", "Abc 1\t~\x7F", true, "Abc 1\t~\x7F"},
      {"UTF-8", "Caf\xC3\xA9", true, "Caf\xC3\xA9"},
      {"UTF-8 of every length", "\xC2\x80\xE2\x82\xAC\xEF\xBF\xBF\xF0\x9F\x8E\xB5\xF4\x8F\xBF\xBF",
       true, "\xC2\x80\xE2\x82\xAC\xEF\xBF\xBF\xF0\x9F\x8E\xB5\xF4\x8F\xBF\xBF"},
      {"last character before the surrogates", "\xED\x9F\xBF", true, "\xED\x9F\xBF"},
      {"Latin-1", "Caf\xE9", false, "Caf\xC3\xA9"},
      {"Windows-1252 euro", "\x80", false, "\xE2\x82\xAC"},
      {"undefined Windows-1252 byte", "\x81", false, "\xC2\x81"},
      {"UTF-8 beside Latin-1: all Latin-1", "\xC3\xA9 \xE9", false, "\xC3\x83\xC2\xA9 \xC3\xA9"},
      {"cut at the end", "Caf\xC3", false, "Caf\xC3\x83"},
      {"cut before the next character", "\xE2\x82x", false, "\xC3\xA2\xE2\x80\x9Ax"},
      {"lone continuation byte", "\xA9", false, "\xC2\xA9"},
      {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
      {"overlong of three bytes", "\xE0\x80\xAF", false, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
      {"overlong of four bytes", "\xF0\x8F\xBF\xBF", false, "\xC3\xB0\xC2\x8F\xC2\xBF\xC2\xBF"},
      {"encoded surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", false,
       "\xC3\xB8\xCB\x86\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"byte FF", "\xFF", false, "\xC3\xBF"},
  };
  // The third check holds for every case: whatever the input, the fallback output is valid UTF-8.
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
    EXPECT_EQ(Utf8OrWindows1252ToUtf8(c.text), c.utf8) << c.name;
    EXPECT_TRUE(IsValidUtf8(Utf8OrWindows1252ToUtf8(c.text))) << c.name;
  }
}

#ifndef _WIN32
// Windows: platform_win32_test.cpp.
TEST(CodePage, SystemCodePageOfThisHost) {
  // On these hosts the expectations make the system code page UTF-8.
  EXPECT_EQ(Utf16ToSystem(u"\u00e9"), "\xC3\xA9");
  EXPECT_EQ(SystemToUtf16("\xC3\xA9"), u"\u00e9");
  // Tag text follows one rule, wherever it comes from.
  for (const TagText origin : {TagText::kId3v1Field, TagText::kDeclaredLatin1}) {
    EXPECT_EQ(TagTextToSystem("Caf\xE9 \x80", origin), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(TagTextToSystem("Caf\xC3\xA9", origin), "Caf\xC3\xA9");
  }
}
#endif

}  // namespace
}  // namespace ondrill
