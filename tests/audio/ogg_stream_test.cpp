/*
 * Checks ReadOggStream, which reads an Ogg file's first page to learn the codec, serial and
 * granule rate, then searches back from the end for the last intact page of that stream to take
 * its granule position. Duration() turns that granule into seconds, less the Opus pre-skip. Pages
 * are built with Page so their checksums are right, then cut, flipped or followed by other bytes
 * to show which pages the search accepts and how far it goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/ogg_pages.h"
#include "audio/ogg_stream.h"
#include "platform/file_bytes.h"

namespace ondrill {
namespace {

using test::FlacHead;
using test::OpusHead;
using test::Page;
using test::SpeexHead;
using test::VorbisHead;

// A first page, a few audio pages and a last page at `granule`.
std::string Stream(const std::string& head, uint64_t granule, size_t audioBytes = 3000) {
  // The first page carries flag 2 and the last flag 4. The audio pages hold a quarter, half and
  // three quarters of the final granule, so only the last page gives the full length.
  std::string file = Page(head, 0, 7, 2) + Page("tags", 0);
  for (uint64_t i = 1; i <= 3; ++i) file += Page(std::string(audioBytes, 'a'), granule * i / 4);
  return file + Page(std::string(500, 'z'), granule, 7, 4);
}

std::string Flipped(std::string bytes, size_t at) {
  // One flipped bit inside a page makes its checksum fail.
  bytes[at] ^= 1;
  return bytes;
}

TOggStream Read(const std::string& bytes) {
  FileBytes file = FileBytes::FromMemory(bytes);
  return ReadOggStream(file);
}

// Opus counts at 48 kHz even though OpusHead names 44100, and subtracts the pre-skip: (480312 −
// 312) / 48000 = 10 s. The other codecs divide the last granule by their header's rate, and 96000
// needs more than 16 bits of the FLAC rate field. An unknown codec leaves LastGranule at 0.
TEST(TOggStream, CodecRateAndLastGranuleOfEachCodec) {
  struct Case {
    const char* name;
    std::string head;
    TOggCodec codec;
    uint32_t rate;
    uint64_t preSkip;
    double seconds;
  } cases[] = {
      {"Opus, 48 kHz less its pre-skip", OpusHead(312), TOggCodec::ocOpus, 48000, 312,
       (480312.0 - 312) / 48000},
      {"FLAC at its header's rate", FlacHead(44100), TOggCodec::ocFlac, 44100, 0, 480312 / 44100.0},
      {"FLAC at 96 kHz, 20 bits of rate", FlacHead(96000), TOggCodec::ocFlac, 96000, 0,
       480312 / 96000.0},
      {"Speex at its header's rate", SpeexHead(16000), TOggCodec::ocSpeex, 16000, 0,
       480312 / 16000.0},
      {"Vorbis", VorbisHead(44100), TOggCodec::ocVorbis, 44100, 0, 480312 / 44100.0},
      {"an unknown codec", "\x80theora", TOggCodec::ocNone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TOggStream stream = Read(Stream(c.head, 480312));
    EXPECT_EQ(stream.Codec, c.codec);
    EXPECT_EQ(stream.Serial, 7u);
    EXPECT_EQ(stream.GranuleRate, c.rate);
    EXPECT_EQ(stream.PreSkip, c.preSkip);
    EXPECT_EQ(stream.LastGranule, c.codec == TOggCodec::ocNone ? 0u : 480312u);
    EXPECT_DOUBLE_EQ(stream.Duration(), c.seconds);
  }
}

// A granule of all ones marks a page on which no packet ends, so that page is passed over. Pages
// of another serial are also skipped. A packet that begins with "OggS" does not hide the intact
// page that carries it.
TEST(TOggStream, LastPageIsTheLastIntactPageOfTheStream) {
  const std::string head = Page(OpusHead(0), 0, 7, 2);
  const std::string before = head + Page(std::string(2000, 'a'), 48000);
  struct Case {
    const char* name;
    std::string file;
    uint64_t granule;
  } cases[] = {
      // Granules beyond 32 bits: a stream of more than a day at 48 kHz.
      {"64-bit granule", before + Page("end", 0x123456789AULL), 0x123456789AULL},
      {"cut short: the page before", before + Page("end", 96000).substr(0, 30), 48000},
      {"damaged: its checksum fails", before + Flipped(Page("end", 96000), 29), 48000},
      {"another stream's page after it", before + Page("end", 96000, 9), 48000},
      {"a page on which no packet ends", before + Page("end", ~uint64_t{0}), 48000},
      {"the pattern inside the audio", before + Page("OggS" + std::string(30, '\0'), 96000), 96000},
      {"trailing bytes after the last page", before + std::string(1000, 't'), 48000},
      // Pages of 40 KB: the search goes back window by window.
      {"over several windows",
       head + Page(std::string(40000, 'b'), 5000) +
           Page(std::string(60000, 'c'), 6000).substr(0, 50000),
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.file).LastGranule, c.granule);
  }
}

TEST(TOggStream, DamagedOrForeignBytesGiveNothing) {
  const std::string good = Stream(OpusHead(312), 96000);
  // Byte 40 lies inside the first page (27 header bytes, one lacing byte and the 19-byte
  // OpusHead), so only that page's checksum fails.
  const std::string badFirst = Flipped(good, 40);  // the first page's checksum fails
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"only the capture pattern", "OggS"},
      {"first page cut short", good.substr(0, 40)},
      {"first page damaged", badFirst},
      {"not Ogg at all", std::string(5000, 'x')},
      {"version 1", std::string("OggS\1") + good.substr(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TOggStream stream = Read(c.file);
    EXPECT_EQ(stream.Codec, TOggCodec::ocNone);
    EXPECT_EQ(stream.Duration(), 0);
  }
  // A granule at or below the pre-skip, or a negative one, is no length.
  for (const uint64_t granule : {uint64_t{0}, uint64_t{312}, uint64_t{1} << 63}) {
    SCOPED_TRACE(granule);
    const TOggStream stream = Read(Stream(OpusHead(312), granule));
    EXPECT_EQ(stream.Codec, TOggCodec::ocOpus);
    EXPECT_EQ(stream.Duration(), 0);
  }
}

// Capture patterns that lead to no page, as a forged file may be full of:
// only so many are read as pages, so the search ends early.
TEST(TOggStream, FalseCandidatesAreBounded) {
  std::string fake = "OggS";
  fake += std::string(22, '\0') + '\xff' + std::string(255, '\xff');
  const std::string real =
      Page(OpusHead(0), 0, 7, 2) + std::string(200000, 'a') + Page("end", 96000);
  std::string few = real, many = real;
  for (int i = 0; i < 20; ++i) few += fake;
  for (int i = 0; i < 40; ++i) many += fake;
  EXPECT_EQ(Read(few).LastGranule, 96000u);
  const TOggStream stream = Read(many);
  EXPECT_EQ(stream.Codec, TOggCodec::ocOpus);
  EXPECT_EQ(stream.LastGranule, 0u);
}

}  // namespace
}  // namespace ondrill
