#pragma once

#include <cstdint>
#include <string>

namespace ondrill {

class FileBytes;

// Reads the ID3v1 tag in the last 128 bytes of FileName when Active becomes
// true. Never raises: a file without a readable tag leaves the fields cleared.
class TOdID3v1 {
 public:
  static constexpr uint8_t kNoGenre = 255;

  const std::string& FileName() const { return file_name_; }
  // A different name while active clears and reads the new file at once.
  void SetFileName(const std::string& fileName);

  bool Active() const { return active_; }
  // True reads the tag, false clears the fields; equal values do nothing.
  void SetActive(bool active);
  // SetActive(true) with the tag read from `bytes`, the bytes of FileName
  // already opened.
  void ActivateFrom(FileBytes& bytes);

  const std::string& SongName() const { return song_name_; }
  const std::string& Artist() const { return artist_; }
  const std::string& Album() const { return album_; }
  const std::string& Year() const { return year_; }
  const std::string& Comment() const { return comment_; }
  uint8_t Genre() const { return genre_; }
  std::string GenreAsString() const;
  uint8_t AlbumTrack() const { return album_track_; }

  // Stored values only; nothing is ever written to the file.
  void SetSongName(std::string value) { song_name_ = std::move(value); }
  void SetArtist(std::string value) { artist_ = std::move(value); }
  void SetAlbum(std::string value) { album_ = std::move(value); }
  void SetYear(std::string value) { year_ = std::move(value); }
  void SetComment(std::string value) { comment_ = std::move(value); }
  void SetGenre(uint8_t value) { genre_ = value; }
  void SetAlbumTrack(uint8_t value) { album_track_ = value; }

 private:
  void Read(FileBytes& bytes);
  void Clear();

  std::string file_name_;
  bool active_ = false;
  std::string song_name_;
  std::string artist_;
  std::string album_;
  std::string year_;
  std::string comment_;
  uint8_t genre_ = 0;
  uint8_t album_track_ = 0;
};

}  // namespace ondrill
