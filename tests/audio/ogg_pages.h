/*
 * Builds Ogg pages with valid checksums and the first packets of Opus, FLAC, Speex and Vorbis
 * streams for the Ogg reader tests. Page frames one packet behind a lacing table and writes the
 * checksum last. Each head builder puts the sample rate where that codec's header keeps it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builders of Ogg pages with right checksums and of the codecs' first packets.
namespace ondrill::test {

// The page checksum, bit by bit.
inline uint32_t OggCrc(const std::string& page) {
  // A CRC-32 with polynomial 0x04C11DB7, taken top bit first, starting at 0 and with no final
  // inversion, over a page whose checksum field is still zero.
  uint32_t crc = 0;
  for (const char c : page) {
    crc ^= uint32_t{static_cast<uint8_t>(c)} << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

inline std::string LeBytes(uint64_t value, int bytes) {
  std::string out;
  // Little-endian: byte i is value shifted right by 8 × i, so LeBytes(312, 2) gives 0x38 0x01.
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

// One page holding `packet` whole, with a right checksum.
inline std::string Page(const std::string& packet, uint64_t granule, uint32_t serial = 7,
                        uint8_t flags = 0) {
  // The table is a run of 255s followed by the remainder; a size that is a multiple of 255 ends in
  // 0, which still closes the packet. The table's length goes into one byte, so the packet must
  // stay under 65,025 bytes.
  std::string lacing(packet.size() / 255, '\xff');
  lacing += static_cast<char>(packet.size() % 255);
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(flags);
  page += LeBytes(granule, 8) + LeBytes(serial, 4) + LeBytes(0, 4) + LeBytes(0, 4);
  page += static_cast<char>(lacing.size());
  page += lacing + packet;
  const std::string crc = LeBytes(OggCrc(page), 4);
  // The checksum bytes 22 to 25 were written as zeros for the CRC and are filled in only
  // afterwards.
  page.replace(22, 4, crc);
  return page;
}

inline std::string OpusHead(uint16_t preSkip) {
  return std::string("OpusHead") + '\1' + '\2' + LeBytes(preSkip, 2) + LeBytes(44100, 4) +
         LeBytes(0, 3);
}

inline std::string FlacHead(uint32_t rate) {
  std::string streamInfo(34, '\0');
  streamInfo[10] = static_cast<char>(rate >> 12);
  streamInfo[11] = static_cast<char>(rate >> 4);
  streamInfo[12] = static_cast<char>((rate & 0xF) << 4 | 0x2);  // two channels follow
  return std::string(
             "\x7F"
             "FLAC\1\0\0\1fLaC\0\0\0\x22",
             17) +
         streamInfo;
}

inline std::string SpeexHead(uint32_t rate) {
  // The rate lands at byte 36, after the 8-byte name, 20 padding bytes, the version and the header
  // size; the head is then padded to 80 bytes.
  std::string head =
      "Speex   " + std::string(20, ' ') + LeBytes(1, 4) + LeBytes(80, 4) + LeBytes(rate, 4);
  return head + std::string(80 - head.size(), '\0');
}

inline std::string VorbisHead(uint32_t rate) {
  return std::string("\1vorbis", 7) + LeBytes(0, 4) + '\2' + LeBytes(rate, 4) +
         std::string(13, '\0');
}

// An Opus comment packet.
inline std::string OpusTags(const std::vector<std::string>& comments) {
  std::string packet = "OpusTags" + LeBytes(6, 4) + "vendor" + LeBytes(comments.size(), 4);
  for (const std::string& comment : comments) packet += LeBytes(comment.size(), 4) + comment;
  return packet;
}

}  // namespace ondrill::test
