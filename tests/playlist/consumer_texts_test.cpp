// What other readers need of an entry: XML-safe tag text, a location URI,
// the number of a disc folder.
#include <gtest/gtest.h>

#include "platform/path_style.h"
#include "playlist/disc_folders.h"
#include "playlist/xspf_text.h"

namespace ondrill {
namespace {

// Markup characters become entities, and only the ">" of "]]>" is escaped, which is enough to
// break up that sequence. A line break, tab or CR each becomes one space, and other control bytes
// are dropped. Well-formed UTF-8 of two, three or four bytes passes unchanged. Each ill-formed
// sequence below is dropped whole, so the spaces on either side of it stay, as "bad  byte" shows.
TEST(XmlText, EscapesMarkupAndLeavesOutWhatXmlCannotHold) {
  // The NUL case is built with an explicit length of 13, so the string keeps its embedded zero
  // byte and the bytes after it.
  const struct {
    std::string text;
    std::string xml;
  } cases[] = {
      {"Tom & Jerry <live>", "Tom &amp; Jerry &lt;live&gt;"},
      {"a]]>b", "a]]&gt;b"},
      {R"("q" 'a')", "&quot;q&quot; &apos;a&apos;"},
      {"line\nbreak\ttab\rcr", "line break tab cr"},
      {std::string("nul\0bell\x07"
                   "esc\x1b",
                   13),
       "nulbellesc"},
      {"Bj\xc3\xb6rk \xe2\x80\x94 \xf0\x9f\x8e\xb5", "Bj\xc3\xb6rk \xe2\x80\x94 \xf0\x9f\x8e\xb5"},
      {"bad \xff\xfe byte", "bad  byte"},      // no UTF-8
      {"cut \xc3", "cut "},                    // a sequence cut short
      {"over\xc0\xaflong", "overlong"},        // an overlong "/"
      {"sur\xed\xa0\x80rogate", "surrogate"},  // U+D800
      {"non\xef\xbf\xbe"
       "char",
       "nonchar"},  // U+FFFE
      {"past\xf4\x90\x80\x80"
       "end",
       "pastend"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(XmlText(c.text), c.xml) << c.text;
}

// An absolute path becomes a file URI with forward slashes. Space, %, #, ? and each non-ASCII byte
// are percent-encoded with uppercase hex, and a backslash on slash hosts is encoded as data. On
// Windows a UNC share puts its server in the authority, and a root path without a drive still gets
// three slashes. Every colon is encoded, in relative paths too, so "a:b" cannot be read as a
// scheme.
TEST(LocationOf, FileUrisAndRelativeReferences) {
  const struct {
    std::string path;
    std::string location;
  } cases[] =
#ifdef _WIN32
      {
          {"C:\\Music\\AC DC\\50% #1?.mp3", "file:///C:/Music/AC%20DC/50%25%20%231%3F.mp3"},
          {"\\\\nas\\music\\a.mp3", "file://nas/music/a.mp3"},
          {"\\Music\\a.mp3", "file:///Music/a.mp3"},
          {"Disc 1\\a.mp3", "Disc 1/a.mp3"},
          {"..\\M\\a:b.mp3", "../M/a%3Ab.mp3"},
      };
#else
      {
          {"/music/AC DC/50% #1?.mp3", "file:///music/AC%20DC/50%25%20%231%3F.mp3"},
          {"/m/Bj\xc3\xb6rk/caf\xc3\xa9.mp3", "file:///m/Bj%C3%B6rk/caf%C3%A9.mp3"},
          {"/m/back\\slash.mp3", "file:///m/back%5Cslash.mp3"},
          // Relative: resolved as a path by readers; only URI syntax encoded.
          {"Disc 1/caf\xc3\xa9 & co.mp3", "Disc 1/caf\xc3\xa9 & co.mp3"},
          {"../M/a:b #1?50%.mp3", "../M/a%3Ab %231%3F50%25.mp3"},
          {"a~b_c-d.e", "a~b_c-d.e"},
      };
#endif
  for (const auto& c : cases) EXPECT_EQ(LocationOf(c.path), c.location) << c.path;
}

// A name counts only as CD, Disc or Disk in any case, then at most one space, then digits,
// optionally followed by " - " and some text. Leading zeros are read as a number ("01" gives 1),
// but five digits are refused. Any other text before or after the number, or a " - " with nothing
// after it, gives nullopt.
TEST(DiscNumberOf, NamesThatMarkADiscAndNamesThatDoNot) {
  const struct {
    const char* name;
    std::optional<int> disc;
  } cases[] = {
      {"CD1", 1},
      {"CD 2", 2},
      {"cd3", 3},
      {"Disc 1", 1},
      {"DISC 01", 1},
      {"Disk2", 2},
      {"disk 12", 12},
      {"CD2 - The Remixes", 2},
      {"Disc 1 - Live in Berlin", 1},
      {"CD", std::nullopt},
      {"Disc", std::nullopt},
      {"CDs", std::nullopt},
      {"CD1 Bonus", std::nullopt},
      {"CD1 - ", std::nullopt},
      {"CD  1", std::nullopt},
      {"Discography", std::nullopt},
      {"The CD1", std::nullopt},
      {"CD 12345", std::nullopt},
      {"Bonus", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DiscNumberOf(c.name), c.disc) << c.name;
}

}  // namespace
}  // namespace ondrill
