#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ondrill {

class FileBytes;

// Stream facts and comments of an Ogg Vorbis file, found by reading at fixed
// offsets and searching small windows; the page structure is not walked.
class TOggVorbis {
 public:
  bool Valid = false;           // the identification packet marker was found
  int64_t FileSize = 0;         // 64-bit so that files of 2 GiB and more measure right
  uint8_t Channels = 0;         // 1 or 2, else 0
  uint16_t SampleRate = 0;      // Hz within 8000 to 48000, else 0
  uint16_t NominalBitRate = 0;  // kbit/s within 16 to 350, else 0
  uint32_t Samples = 0;         // low 32 bits of the granule position near the end
  // Comments and vendor, in the system's 8-bit code page.
  std::string Title;
  std::string Artist;
  std::string Album;
  uint8_t Track = 0;  // TRACKNUMBER modulo 256
  std::string Disc;   // DISCNUMBER, as it stands
  std::string Date;
  std::string Genre;
  std::string Comment;
  std::string Vendor;

  void Clear() noexcept;

  // False when the file cannot be opened or is shorter than 58 bytes; true
  // otherwise, Vorbis or not. Never throws; every file opened is closed.
  bool ReadFromFile(const std::string& path) noexcept;
  // The same over the bytes of a file already opened.
  bool ReadFrom(FileBytes& bytes) noexcept;

  // Seconds, from the sample count or else the nominal bit rate; 0 when
  // unknown.
  double Duration() const;

 private:
  bool Read(FileBytes& bytes);
};

namespace ogg {

// Comment bytes (UTF-8 as the file gives them) to the system code page. Every
// byte from 0x80 up leads a two- or three-byte sequence; the conversion ends
// at a sequence that is cut short or broken, keeping what came before.
std::string CommentTextToSystem(std::string_view bytes);

// The number before any "/", modulo 256; 0 for what is not a number.
uint8_t TrackNumber(std::string_view text);

}  // namespace ogg

}  // namespace ondrill
