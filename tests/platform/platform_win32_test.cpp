// What only a Windows build can show: the system's listing, messages, code
// page and large-file offsets.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/directory.h"
#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

// Returns the first entry whose name matches byte for byte, so "song.mp3" would not find
// "song.MP3", or nullptr when there is none; the pointer is into the caller's vector and lives as
// long as it does.
const DirEntry* Find(const std::vector<DirEntry>& entries, const std::string& name) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const DirEntry& e) { return e.Name == name; });
  return it == entries.end() ? nullptr : &*it;
}

// Fetches the system's message for an error code and strips the trailing CR and LF so it can be
// compared with the text after ". " in an OndrillError; a failed lookup gives length 0 and so an
// empty string.
std::string SystemText(DWORD code) {
  char buffer[512];
  DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, buffer, sizeof buffer, nullptr);
  while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n')) --length;
  return std::string(buffer, length);
}

TEST(ListDirectoryWin32, RealAttributeWordsAndTheSystemsOwnEntries) {
  test::TempDir dir;
  test::WriteFile(dir / "song.MP3", "12345");
  test::MakeDirs(dir / "plain.mp3");
  test::MakeDirs(dir / "hidden.mp3");
  ASSERT_TRUE(::SetFileAttributesA((dir / "hidden.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN));
  test::WriteFile(dir / "ro.mp3", "");
  ASSERT_TRUE(::SetFileAttributesA((dir / "ro.mp3").c_str(), FILE_ATTRIBUTE_READONLY));

  const auto mp3 = ListDirectory(dir.Path() + "\\", "*.mp3");
  // Four entries: the pattern matches case-insensitively, so "song.MP3" counts along with the two
  // folders and the read-only file.
  ASSERT_EQ(mp3.size(), 4u);
  ASSERT_TRUE(Find(mp3, "song.MP3") && Find(mp3, "plain.mp3") && Find(mp3, "hidden.mp3"));
  EXPECT_EQ(Find(mp3, "song.MP3")->Size, 5u);
  EXPECT_EQ(Find(mp3, "plain.mp3")->Attributes, kAttrDirectory);
  EXPECT_EQ(Find(mp3, "hidden.mp3")->Attributes, kAttrDirectory | kAttrHidden);
  // Masked to the read-only and folder bits, so any other bit the system sets on the file does not
  // matter here.
  EXPECT_EQ(Find(mp3, "ro.mp3")->Attributes & (kAttrReadOnly | kAttrDirectory), kAttrReadOnly);
  EXPECT_EQ(Find(mp3, "song.MP3")->Attributes & kAttrDirectory, 0u);

  // "*.*" gives "." and ".." as the system returns them; the scan skips them.
  const auto all = ListDirectory(dir.Path() + "\\", "*.*");
  // Six: the four entries above plus "." and "..", which "*.*" matches along with every other
  // name.
  EXPECT_EQ(all.size(), 6u);
  ASSERT_TRUE(Find(all, ".") && Find(all, ".."));
  EXPECT_NE(Find(all, ".")->Attributes & kAttrDirectory, 0u);

  // The order is the system's: the same as FindFirstFileA/FindNextFileA give.
  std::vector<std::string> system;
  WIN32_FIND_DATAA data;
  // The same folder read straight from the system; the do-while takes the entry FindFirstFileA
  // already filled in before asking for the next.
  const HANDLE find = ::FindFirstFileA((dir / "*.*").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do system.push_back(data.cFileName);
  while (::FindNextFileA(find, &data));
  ::FindClose(find);
  std::vector<std::string> listed;
  for (const auto& e : all) listed.push_back(e.Name);
  // Compared element by element, so both the names and their order, "." and ".." included, must
  // match.
  EXPECT_EQ(listed, system);
}

TEST(DirectoriesWin32, IdentityFollowsTheFolderNotTheSpelling) {
  test::TempDir dir;
  test::MakeDirs(dir / "Sub");
  // The second spelling differs in case, has a "." part and a trailing separator, yet names the
  // same folder, so the identities must match; the parent is a different folder.
  EXPECT_EQ(IdentityOfDirectory(dir / "Sub"), IdentityOfDirectory(dir / "sub\\.\\"));
  EXPECT_NE(IdentityOfDirectory(dir / "Sub"), IdentityOfDirectory(dir.Path()));
  EXPECT_TRUE(DirectoryExists(dir.Path().substr(0, 3)));  // the drive root
}

TEST(MessagesWin32, PlatformErrorsCarryTheSystemsText) {
  test::TempDir dir;
  const std::string missing = dir / "none";
  ASSERT_FALSE(::SetCurrentDirectoryA(missing.c_str()));
  // Read right after the failing call, before any other call can change the thread's last error.
  const std::string cdReason = SystemText(::GetLastError());
  ASSERT_FALSE(cdReason.empty());
  try {
    SetCurrentDir(missing);
    FAIL() << "no error";
  } catch (const OndrillError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot change directory to \"" + missing + "\". " + cdReason);
  }

  const std::string playlist = dir / "none\\list.m3u";
  // The raw call fails because the folder "none" does not exist; it is made only to get the error
  // code that WriteLinesToFile should report.
  ASSERT_EQ(::CreateFileA(playlist.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  const std::string createReason = SystemText(::GetLastError());
  try {
    WriteLinesToFile(playlist, {"x"});
    FAIL() << "no error";
  } catch (const OndrillError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + playlist + "\". " + createReason);
  }
}

TEST(InputFileWin32, SizesAndPositionsBeyondFourGibibytes) {
  test::TempDir dir;
  const std::string path = dir / "big.bin";
  // 2^32 + 100 = 4294967396, past what 32 bits can hold, so a size or offset cut to 32 bits would
  // show as 100 or 104.
  const int64_t markAt = (int64_t{1} << 32) + 100;
  {
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD ignored = 0;  // sparse where the file system allows it, so nothing is allocated
    ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = markAt;
    // Writing after a seek past the end extends the file; the gap reads as zeros, sparse or not.
    ASSERT_TRUE(::SetFilePointerEx(file, at, nullptr, FILE_BEGIN));
    DWORD put = 0;
    ASSERT_TRUE(::WriteFile(file, "MARK", 4, &put, nullptr));
    ::CloseHandle(file);
  }
  // Opened only after the writer's handle is closed, as it was created with share mode 0 and would
  // deny this open.
  InputFile file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), markAt + 4);
  char block[8] = {};
  // Eight bytes asked at markAt - 2, but the file ends at markAt + 4, so six come back: two zeros
  // of the gap and "MARK".
  EXPECT_EQ(file.ReadAt(markAt - 2, block, sizeof block), 6u);
  EXPECT_EQ(std::string(block, 6), std::string("\0\0MARK", 6));
  // A read starting exactly at the end returns 0.
  EXPECT_EQ(file.ReadAt(markAt + 4, block, 1), 0u);
}

// The expected bytes are Windows-1252, so the tests skip on any other system code page; the
// default character is read from the system rather than assumed.
class CodePageWin32 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetACP() != 1252) GTEST_SKIP() << "the system code page is " << ::GetACP();
    CPINFO info;
    ASSERT_TRUE(::GetCPInfo(CP_ACP, &info));
    defaultChar = std::string(1, static_cast<char>(info.DefaultChar[0]));
  }
  std::string defaultChar;
};

TEST_F(CodePageWin32, Utf8TextReachesTheSystemCodePage) {
  // "\xC3\xA9" is UTF-8 for U+00E9, which Windows-1252 holds at 0xE9; the euro sign U+20AC sits at
  // 0x80.
  EXPECT_EQ(Utf16ToSystem(Utf8ToUtf16("\xC3\xA9")), "\xE9");
  EXPECT_EQ(Utf16ToSystem(u"Caf\u00e9 \u20ac"), "Caf\xE9 \x80");
  EXPECT_EQ(SystemToUtf16("Caf\xE9 \x80"), u"Caf\u00e9 \u20ac");
  EXPECT_EQ(Utf16ToSystem(u""), "");
  // Text declared ISO-8859-1 is read as Windows-1252 and ID3v1 fields are
  // taken as they are: here the bytes of both stay.
  const std::string everyByte = [] {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  EXPECT_EQ(TagTextToSystem(everyByte, TagText::kDeclaredLatin1), everyByte);
  EXPECT_EQ(TagTextToSystem(everyByte, TagText::kId3v1Field), everyByte);
}

TEST_F(CodePageWin32, CharactersOutsideBecomeTheDefaultCharacter) {
  EXPECT_EQ(Utf16ToSystem(u"\u0416"), defaultChar);                // Cyrillic
  // Each character the code page lacks becomes exactly one default character, and its neighbours
  // pass unchanged.
  EXPECT_EQ(Utf16ToSystem(u"a\u0100b"), "a" + defaultChar + "b");  // no best-fit "A"
  EXPECT_EQ(Utf16ToSystem(u"\u221e"), defaultChar);                // no best-fit "8"
}

// The Windows-1252 tables of the Linux build agree with the system's, apart
// from the five undefined bytes, which the system maps to and from U+0080-U+009F.
TEST_F(CodePageWin32, TheOwnWindows1252TablesAgreeWithTheSystem) {
  // All 256 bytes, 0 and the undefined ones included, must decode the same through the own table
  // and the system.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252ToUtf16(byte), SystemToUtf16(byte)) << "byte " << b;
  }
  // Every BMP code point except U+0000, the surrogate halves, which are no characters alone, and
  // the five code points the system maps the undefined bytes to; ASSERT stops at the first
  // mismatch rather than reporting thousands.
  for (char32_t c = 1; c < 0x10000; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 ||
        c == 0x9D) {
      continue;
    }
    const std::u16string one(1, static_cast<char16_t>(c));
    // The unary plus makes the char32_t print as a number in hex.
    ASSERT_EQ(Utf16ToWindows1252(one), Utf16ToSystem(one)) << "U+" << std::hex << +c;
  }
}

}  // namespace
}  // namespace ondrill
