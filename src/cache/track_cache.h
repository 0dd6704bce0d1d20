#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playlist/track_info.h"

namespace ondrill {

// What tells a file apart from the one read before under its name.
struct TFileStamp {
  int64_t Size = 0;
  int64_t MtimeNs = 0;
  uint64_t Inode = 0;
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file at `path` (links followed); nothing when it cannot be
// had, and nothing on hosts whose builds keep no cache.
std::optional<TFileStamp> StampOf(const std::string& path);

// What reading one file gave: the values as the readers found them, before any
// placeholder went in, and the ID3v2 reader's message.
struct TCachedTrack {
  TFileStamp Stamp;
  TrackInfo Values;
  std::string TagError;
};

// A playlist a run wrote, as the database keeps it.
struct TPlaylistRecord {
  std::string Path;
  std::string Folder;  // the music folder it lists
  std::string Hash;    // of its bytes, by PlaylistHash
  int64_t Time = 0;    // seconds since the epoch
};

// Tells bytes apart: their size and a 64-bit hash, as text.
std::string PlaylistHash(std::string_view bytes);

// $XDG_CACHE_HOME/ondrill/tracks.sqlite, or ~/.cache/ondrill/tracks.sqlite
// when that is unset; empty when neither can be told or the build keeps no cache.
std::string DefaultTrackCachePath();

// The database of values read from files and of playlists written, shared by
// every run of the window and of ondrill-cli. It never fails a run: whatever
// goes wrong with it leaves a note and a run that reads its files as if there
// were no cache. Used from one thread.
class TTrackCache {
 public:
  // Opens the database at `path`, making it and its folder when missing. A
  // damaged or foreign file is moved aside to PATH.broken and a new one made.
  explicit TTrackCache(const std::string& path);
  ~TTrackCache();
  TTrackCache(const TTrackCache&) = delete;
  TTrackCache& operator=(const TTrackCache&) = delete;

  bool Usable() const;
  // What the run should tell about the cache, each once; taken by the call.
  std::vector<std::string> TakeNotes();

  // The rows of `paths`, in their order: nothing where there is none, where
  // it was read by other rules than today's, or where its values do not parse.
  std::vector<std::optional<TCachedTrack>> Lookup(const std::vector<std::string>& paths);

  // Replaces the rows of `rows`, in one transaction.
  void Store(const std::vector<std::pair<std::string, TCachedTrack>>& rows);
  // Removes the rows of files under `root` that are not among `found` (sorted)
  // and no longer exist.
  void ForgetGone(const std::string& root, const std::vector<std::string>& found);

  void RecordPlaylists(const std::vector<TPlaylistRecord>& records);
  // The playlists recorded for music folders at or under `root`.
  std::vector<TPlaylistRecord> PlaylistsFor(const std::string& root);
  void ForgetPlaylist(const std::string& path);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace ondrill
