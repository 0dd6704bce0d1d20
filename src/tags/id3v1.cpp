#include "tags/id3v1.h"

#include <algorithm>
#include <cstddef>

#include "platform/code_page.h"
#include "platform/file_bytes.h"
#include "platform/id3_layout.h"
#include "tags/id3v1_genres.h"

namespace ondrill {
namespace {

// The bytes of a field up to its first zero byte, in the system code page;
// padding stays.
std::string FieldText(const TId3v1Block& block, size_t offset, size_t length) {
  const auto begin = block.Bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  const auto end = begin + static_cast<std::ptrdiff_t>(length);
  const std::string bytes(begin, std::find(begin, end, uint8_t{0}));
  return TagTextToSystem(bytes, TagText::kId3v1Field);
}

}  // namespace

void TOdID3v1::SetFileName(const std::string& fileName) {
  if (fileName == file_name_) return;
  const bool wasActive = active_;
  SetActive(false);
  file_name_ = fileName;
  if (wasActive) SetActive(true);
}

void TOdID3v1::SetActive(bool active) {
  if (active == active_) return;
  if (active) {
    FileBytes bytes(file_name_);
    ActivateFrom(bytes);
  } else {
    active_ = false;
    Clear();
  }
}

void TOdID3v1::ActivateFrom(FileBytes& bytes) {
  if (active_) return;
  active_ = true;
  Read(bytes);
}

std::string TOdID3v1::GenreAsString() const {
  return ID3v1GenreName(genre_);
}

void TOdID3v1::Clear() {
  song_name_.clear();
  artist_.clear();
  album_.clear();
  year_.clear();
  comment_.clear();
  genre_ = kNoGenre;
  album_track_ = 0;
}

void TOdID3v1::Read(FileBytes& bytes) {
  const TId3v1Block block = TId3v1Block::ReadFrom(bytes);
  if (!block.IsTag()) {
    Clear();
    return;
  }
  song_name_ = FieldText(block, 3, 30);
  artist_ = FieldText(block, 33, 30);
  album_ = FieldText(block, 63, 30);
  year_ = FieldText(block, 93, 4);
  comment_ = FieldText(block, 97, 30);
  genre_ = block.Bytes[127];
  // ID3v1.1 keeps the track number behind a zero byte at the end of the comment.
  album_track_ = block.Bytes[125] == 0 ? block.Bytes[126] : 0;
}

}  // namespace ondrill
