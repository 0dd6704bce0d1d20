#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/track_info.h"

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

// Takes the stamps of files given in walk order, as StampOf would: each
// folder is opened once and its files looked at by name in it, so the system
// looks up a file's name, not every folder of its path again.
class TStamper {
 public:
  TStamper() = default;
  ~TStamper();
  TStamper(const TStamper&) = delete;
  TStamper& operator=(const TStamper&) = delete;

  std::optional<TFileStamp> Stamp(std::string_view path);
  // The same for the file `name` of `folder`, which ends with a separator.
  std::optional<TFileStamp> Stamp(std::string_view folder, std::string_view name);

 private:
  std::string folder_;  // the folder held open, with its last separator
  int fd_ = -1;
  std::string name_;  // the name looked at, ended for the system
};

// Paths (views of bytes that outlive the set) and their places, found by
// their bytes without a copy of any.
class TPathSet {
 public:
  static constexpr size_t npos = SIZE_MAX;
  TPathSet() = default;
  explicit TPathSet(std::vector<std::string_view> paths);

  size_t size() const { return paths_.size(); }
  std::string_view operator[](size_t at) const { return paths_[at]; }
  // The first place of `path`, or npos; Next() gives the places of the same
  // path after that one.
  size_t Find(std::string_view path) const;
  size_t Next(size_t at) const { return next_[at] == kEnd ? npos : next_[at]; }
  // The least and the greatest path, bytes compared; the set must not be empty.
  std::string_view Least() const { return paths_[least_]; }
  std::string_view Greatest() const { return paths_[greatest_]; }

 private:
  static constexpr uint32_t kEnd = UINT32_MAX;
  std::vector<std::string_view> paths_;
  std::vector<uint32_t> slots_;  // open addressing: a first place, or kEnd
  std::vector<uint32_t> next_;   // the next place of the same path, or kEnd
  size_t least_ = 0;
  size_t greatest_ = 0;
};

// What reading one file gave: the values as the readers found them, before any
// placeholder went in, and the ID3v2 reader's message.
struct TCachedTrack {
  TFileStamp Stamp;
  TrackInfo Values;
  std::string TagError;
};

// The bytes the cache keeps of a file's row: its stamp and the texts of
// what reading it gave, in one value, so that a run reads each row whole.
std::string PackTrack(const TCachedTrack& track);

// What the cache holds of a run's entries, one per entry of the plan: the
// file's stamp now and the sound row kept for it, if any. The rows' texts are
// packed into one block: a library's worth of rows is read on every run.
class TKnownTracks {
 public:
  // Room for the texts of typical rows is set aside; pages are only taken
  // as they are written.
  explicit TKnownTracks(size_t count = 0) : entries_(count) { texts_.reserve(count * 128); }

  size_t size() const { return entries_.size(); }
  // Takes the row `packed` (by PackTrack) for entry `at`; false, taking
  // nothing, where it does not parse.
  bool SetRow(size_t at, std::string_view packed);
  void SetStamp(size_t at, const std::optional<TFileStamp>& stamp) { entries_[at].Now = stamp; }
  void ForgetRows();

  const std::optional<TFileStamp>& Stamp(size_t at) const { return entries_[at].Now; }
  bool HasRow(size_t at) const { return entries_[at].Texts != kNone; }
  // Its file is the one the row was read from: the row's values serve.
  bool Matches(size_t at) const {
    const TEntry& entry = entries_[at];
    return entry.Texts != kNone && entry.Now && *entry.Now == entry.Row;
  }
  // The values of entry `at`'s row.
  void Values(size_t at, TrackInfo& values, std::string& tagError) const;

 private:
  static constexpr size_t kNone = SIZE_MAX;
  struct TEntry {
    std::optional<TFileStamp> Now;
    TFileStamp Row;
    size_t Texts = kNone;  // where its texts start in `texts_`
  };
  std::vector<TEntry> entries_;
  std::string texts_;  // the texts of each row as PackTrack packed them
};

// A playlist a run wrote, as the database keeps it.
struct TPlaylistRecord {
  std::string Path;
  std::string Folder;  // the music folder it lists
  std::string Hash;    // of its bytes, by PlaylistHash
  int64_t Time = 0;    // seconds since the epoch
  // The file's stamp once it held those bytes: while it is the same, the file
  // still holds them and need not be read.
  std::optional<TFileStamp> Stamp;
};

// A playlist's bytes, by PlaylistHash, and its stamp while it held them.
struct TPlaylistStamp {
  std::string Hash;
  TFileStamp Stamp;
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
  // Rows read by readers of another `readerVersion` are read again.
  TTrackCache(const std::string& path, int readerVersion);
  ~TTrackCache();
  TTrackCache(const TTrackCache&) = delete;
  TTrackCache& operator=(const TTrackCache&) = delete;

  bool Usable() const;
  // What the run should tell about the cache, each once; taken by the call.
  std::vector<std::string> TakeNotes();

  // The rows of `paths`, one per place (stamps left empty): none where there
  // is none, where it was read by other rules than today's, or where its
  // values do not parse.
  TKnownTracks Lookup(const TPathSet& paths);

  // Replaces the rows of `rows`, in one transaction.
  void Store(const std::vector<std::pair<std::string, TCachedTrack>>& rows);
  // Removes the rows of files under `root` that are not among `found` and
  // no longer exist.
  void ForgetGone(const std::string& root, const TPathSet& found);

  void RecordPlaylists(const std::vector<TPlaylistRecord>& records);
  // What is recorded of each playlist of `paths` (read in one transaction):
  // the hash of the bytes it held and its stamp then; nothing where none is.
  std::vector<std::optional<TPlaylistStamp>> PlaylistStamps(
      const std::vector<std::string_view>& paths);
  // The playlists recorded for music folders at or under `root`.
  std::vector<TPlaylistRecord> PlaylistsFor(const std::string& root);
  void ForgetPlaylist(const std::string& path);
  // The record of the playlist at `from` now names the file at `to`, which
  // lists music folder `folder`; a record of `to` gives way.
  void MovePlaylist(const std::string& from, const std::string& to, const std::string& folder);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace ondrill
