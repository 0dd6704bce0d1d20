// The check of an ASF header's objects against their sizes, on headers built
// here; files of a real encoder pass it in tests/audio/real_formats_test.cpp.
#include "audio/asf_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_files.h"
#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace ondrill {
namespace {

using namespace std::string_literals;

const std::string kHeaderId = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
const std::string kFileProperties =
    "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"s;
const std::string kDescription =
    "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
const std::string kExtension = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65"s;
const std::string kMetadata = "\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA"s;
const std::string kDataId = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;

std::string Le16(uint16_t value) {
  return test::Le32(value).substr(0, 2);
}
std::string Le64(uint64_t value) {
  return test::Le32(static_cast<uint32_t>(value)) + test::Le32(static_cast<uint32_t>(value >> 32));
}

// An object as the file holds it; `size` replaces the true size when given.
std::string Object(const std::string& id, const std::string& body, int64_t size = -1) {
  return id + Le64(size < 0 ? 24 + body.size() : static_cast<uint64_t>(size)) + body;
}

// A header object holding `objects`, then a few bytes of audio data.
std::string Asf(const std::vector<std::string>& objects, int64_t count = -1, int64_t size = -1) {
  std::string body;
  for (const auto& object : objects) body += object;
  const uint64_t headerSize = size < 0 ? 30 + body.size() : static_cast<uint64_t>(size);
  return kHeaderId + Le64(headerSize) +
         test::Le32(static_cast<uint32_t>(count < 0 ? objects.size() : count)) + "\x01\x02"s +
         body + Object(kDataId, std::string(100, '\x55'));
}

// A description of `count` records of which `records` are there ("Year" = 2003 as text).
std::string Description(uint16_t count, int records) {
  std::string body = Le16(count);
  for (int i = 0; i < records; ++i) body += Le16(4) + "Year"s + Le16(0) + Le16(4) + "2003"s;
  return Object(kDescription, body);
}

// A header extension holding `objects`; `dataSize` replaces their true size when given.
std::string Extension(const std::string& objects, int64_t dataSize = -1) {
  const auto size = static_cast<uint32_t>(dataSize < 0 ? objects.size() : dataSize);
  return Object(kExtension, std::string(16, '\x11') + Le16(6) + test::Le32(size) + objects);
}

std::string Metadata(uint16_t count) {
  return Object(kMetadata, Le16(count) + Le16(0) + Le16(1) + Le16(2) + Le16(3) + test::Le32(2) +
                               "N\0"s + "\x07\x00"s);
}

TEST(AsfHeader, ObjectsMustFitTheHeaderAndHoldWhatTheyCount) {
  const std::string properties = Object(kFileProperties, std::string(80, '\0'));
  const struct {
    const char* name;
    std::string bytes;
    bool holds;
  } cases[] = {
      {"no ASF file", std::string(200, '\x42'), true},
      {"shorter than a header", kHeaderId, true},
      {"whole", Asf({properties, Description(2, 2), Extension(Metadata(1) + Object(kDataId, "x"))}),
       true},
      {"an empty extension", Asf({properties, Extension("")}), true},
      {"a count beyond the objects there are", Asf({properties}, 9), true},
      {"header past the end of the file", Asf({properties}, -1, 1'000'000), false},
      {"header shorter than its own head", Asf({properties}, -1, 20), false},
      {"object past the end of the header",
       Asf({Object(kFileProperties, std::string(80, '\0'), 1'000'000)}), false},
      {"object shorter than its own head",
       Asf({Object(kFileProperties, std::string(80, '\0'), 10)}), false},
      {"room left for less than an object head", Asf({properties, "tail"}, 2), false},
      {"description counting records it has no room for", Asf({Description(1000, 2)}), false},
      {"description without room for its count", Asf({Object(kDescription, "")}), false},
      {"extension data past the object", Asf({Extension(Metadata(1), 500)}), false},
      {"metadata counting records it has no room for", Asf({Extension(Metadata(60000))}), false},
      {"object past the end of the extension", Asf({Extension(Metadata(1), 40)}), false},
  };
  for (const auto& c : cases) {
    FileBytes bytes = FileBytes::FromMemory(c.bytes);
    EXPECT_EQ(AsfHeaderHoldsTogether(bytes), c.holds) << c.name;
  }

  // Found by fuzzing: a description that claims to run far past the file's end,
  // and counts 58,878 records.
  FileBytes fuzzed(std::string(ONDRILL_TEST_DATA) + "/tags/slow_asf_object_past_end.wma");
  ASSERT_TRUE(fuzzed.IsOpen());
  EXPECT_FALSE(AsfHeaderHoldsTogether(fuzzed));
}

}  // namespace
}  // namespace ondrill
