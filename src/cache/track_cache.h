#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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

// Tells whether a path may be one of a set by a 64-bit hash of each: eight
// bytes a path, whatever its length. A path taken for one of the set by a
// shared hash is kept where it would have gone: never the other way round.
class TPathHashes {
 public:
  // The paths `give` hands to the function it is given, about `expected` of
  // them, each hashed as it comes: a million paths are never held twice.
  template <typename Give>
  TPathHashes(size_t expected, Give&& give) {
    hashes_.reserve(expected);
    give([this](std::string_view path) { hashes_.push_back(HashOf(path)); });
    std::sort(hashes_.begin(), hashes_.end());
  }
  bool MayHold(std::string_view path) const;

 private:
  static uint64_t HashOf(std::string_view path);
  std::vector<uint64_t> hashes_;  // in increasing order
};

// What reading one file gave: the values as the readers found them, before any
// placeholder went in, and the ID3v2 reader's message.
struct TCachedTrack {
  TFileStamp Stamp;
  TrackInfo Values;
  std::string TagError;
};

// The bytes the cache keeps of a file's row, into `packed` (whose room a run
// of rows reuses): its stamp and the texts of what reading it gave, in one
// value, so that a run reads each row whole.
void PackTrack(const TCachedTrack& track, std::string& packed);
// The stamp of a packed row that parses whole; nothing for one that does not.
std::optional<TFileStamp> PackedStamp(std::string_view packed);
// The values of a packed row that parses (PackedStamp gave a stamp).
void UnpackTrack(std::string_view packed, TrackInfo& values, std::string& tagError);

// What the cache holds of a run's entries, one per entry of the plan:
// whether its row serves (its stamp is the file's now), told before anything
// is read, in four bytes an entry. The values of the rows that serve are read
// again from the database a batch at a time as the writer takes them, so a
// run never holds more than a batch of rows, however large the library.
class TKnownTracks {
 public:
  // Entries whose rows are read at a time, and whose stamps and rows are
  // matched at a time before the run.
  static constexpr size_t kBatch = 2048;
  // Gives `take` the packed row of each entry of [from, to) that serves and
  // still has one.
  using TTake = std::function<void(size_t at, std::string_view packed)>;
  using TRows = std::function<void(size_t from, size_t to, const TTake& take)>;

  explicit TKnownTracks(size_t count = 0) : served_(count, 0) {}

  size_t size() const { return served_.size(); }
  // Takes entry `at`'s row, `packed` by PackTrack: it serves when it parses
  // and its stamp is `now`, the file's. False when not.
  bool Match(size_t at, std::string_view packed, const TFileStamp& now);
  // Its file is the one the row was read from: the row's values serve.
  bool Matches(size_t at) const { return served_[at] != 0; }
  // Entries whose rows serve.
  size_t Served() const;
  void ForgetRows();
  // Where the rows that serve are read again.
  void ReadRowsFrom(TRows rows) { rows_ = std::move(rows); }
  // The values of entry `at`'s row, which serves; entries are asked in
  // increasing order, from one thread. False when its row is no longer to
  // be had (another run replaced it meanwhile, the database failed): the
  // file is read.
  bool Values(size_t at, TrackInfo& values, std::string& tagError) const;

 private:
  static constexpr size_t kNone = SIZE_MAX;
  // Tells the stamp a row was matched at from another the row may hold when
  // read again (another run's, of a file changed since); never 0.
  static uint32_t Check(const TFileStamp& stamp);
  std::vector<uint32_t> served_;  // 0: the file is read
  TRows rows_;
  // The rows of the entries [from_, from_ + offsets_.size()) read last:
  // where each starts in `texts_`, or kNone.
  mutable size_t from_ = 0;
  mutable std::vector<size_t> offsets_;
  mutable std::string texts_;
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
// were no cache. Its calls may come from more than one thread (a run stores
// rows on a thread of its own): each waits for the one before it.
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

  // The rows of `paths` (bytes compared, in increasing order) read by
  // today's rules: `take(i, packed)` for each path i that has one. Paths
  // that lie close together are read in one pass over their range, the
  // others one by one. False when the database failed.
  bool ReadRows(const std::vector<std::string_view>& paths,
                const std::function<void(size_t i, std::string_view packed)>& take);

  // Replaces the rows of `rows`, in one transaction.
  void Store(const std::vector<std::pair<std::string_view, TCachedTrack>>& rows);
  // Removes the rows of files under `root` that are not among `found` and
  // no longer exist.
  void ForgetGone(const std::string& root, const TPathHashes& found);
  // Whether it holds a row of a file under `root`: a first run's files need
  // no stamps to match.
  bool HoldsRowsUnder(const std::string& root);
  // How many rows of files under `root` it holds; -1 when the database failed.
  int64_t RowsUnder(const std::string& root);

  void RecordPlaylists(const std::vector<TPlaylistRecord>& records);
  // What is recorded of each playlist of `paths` (read in one transaction):
  // the hash of the bytes it held and its stamp then; nothing where none is.
  std::vector<std::optional<TPlaylistStamp>> PlaylistStamps(
      const std::vector<std::string_view>& paths);
  // The playlists recorded for music folders at or under `root`; with
  // `sizes`, only those whose bytes were of one of them.
  std::vector<TPlaylistRecord> PlaylistsFor(const std::string& root,
                                            const std::vector<uint64_t>* sizes = nullptr);
  void ForgetPlaylist(const std::string& path);
  // The record of the playlist at `from` now names the file at `to`, which
  // lists music folder `folder`; a record of `to` gives way.
  void MovePlaylist(const std::string& from, const std::string& to, const std::string& folder);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace ondrill
