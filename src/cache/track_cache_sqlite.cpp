#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "cache/track_cache.h"

namespace ondrill {
namespace {

// "Ondr": a database that carries another id is not ours to use.
constexpr int32_t kApplicationId = 0x4f6e6472;
constexpr int32_t kSchemaVersion = 1;
// Two runs at once (the window and a cron job) wait for each other's writes.
constexpr int kBusyMilliseconds = 15000;
// A pass over a range of rows gives up for look-ups one by one once it has
// met this many rows not asked for per path asked: the paths lie far apart.
constexpr size_t kPassedPerPath = 2;
// Values read by other rules, or without TagLib, are read again.
int64_t RowReaderOf(int readerVersion) {
  return int64_t{readerVersion} * 2 + ONDRILL_CACHE_TAGLIB;
}

// One thread uses a connection: SQLite need not lock around every call, and a
// run's rows are thousands of calls.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

// A file's row is read whole on every run: its stamp and values are one
// value (PackTrack), not a column each.
constexpr const char* kRowsTable =
    "CREATE TABLE track_rows(path BLOB PRIMARY KEY, reader INTEGER, track BLOB) WITHOUT ROWID;";
// Where earlier builds keep their rows, a column per value. Kept (empty), so
// that such a build, still installed beside this one, runs on with the same
// file: a database it could not use would be moved aside, back and forth.
constexpr const char* kColumnsTable =
    "CREATE TABLE tracks(path BLOB PRIMARY KEY, size INTEGER, mtime_ns INTEGER, inode INTEGER,"
    " reader INTEGER, artist BLOB, album BLOB, track BLOB, song BLOB, year BLOB, disc BLOB,"
    " duration BLOB, tag_error BLOB) WITHOUT ROWID;";
constexpr const char* kPlaylistsTable =
    "CREATE TABLE playlists(path BLOB PRIMARY KEY, folder BLOB, hash BLOB, time INTEGER)"
    " WITHOUT ROWID;";
// The stamps of the playlists written, beside them: a table of its own, so
// that builds which know only `playlists` go on writing it as they did.
constexpr const char* kStampsTable =
    "CREATE TABLE IF NOT EXISTS playlist_stamps(path BLOB PRIMARY KEY, hash BLOB, size INTEGER,"
    " mtime_ns INTEGER, inode INTEGER) WITHOUT ROWID;";
// A watch update looks for a moved playlist among those of its size (a hash
// starts with it), not through every record. Builds without it ignore it.
constexpr const char* kHashIndex =
    "CREATE INDEX IF NOT EXISTS playlists_by_hash ON playlists(hash);";

// A failure of the database; `Broken` when the file is no database of ours.
struct TCacheError {
  int Code;
  std::string Message;
  bool Broken() const {
    const int primary = Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  }
};

class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
  }
  ~TStatement() { sqlite3_finalize(statement_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  TStatement& Bind(int at, std::string_view bytes) {
    Check(sqlite3_bind_blob64(statement_, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
  }
  // The same for bytes that stay as they are until the next reset: not copied.
  TStatement& BindKept(int at, std::string_view bytes) {
    Check(sqlite3_bind_blob64(statement_, at, bytes.data(), bytes.size(), SQLITE_STATIC));
    return *this;
  }
  TStatement& Bind(int at, int64_t value) {
    Check(sqlite3_bind_int64(statement_, at, value));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result != SQLITE_DONE) Fail();
    return false;
  }
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  bool IsInteger(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
  }
  bool IsBlob(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_BLOB; }
  bool IsBytes(int column) const {
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_BLOB || type == SQLITE_TEXT;
  }
  int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  // Valid until the next step or reset.
  std::string_view View(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data == nullptr
               ? std::string_view()
               : std::string_view(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  std::string Bytes(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
  }

 private:
  void Check(int result) {
    if (result != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() {
    throw TCacheError{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

void Execute(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw TCacheError{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
  }
}

// Ends a transaction it began: committed by Commit(), rolled back otherwise.
class TTransaction {
 public:
  TTransaction(sqlite3* db, const char* begin) : db_(db) { Execute(db, begin); }
  ~TTransaction() {
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit() {
    Execute(db_, "COMMIT");
    open_ = false;
  }

 private:
  sqlite3* db_;
  bool open_ = true;
};

// The smallest text above every path that starts with `prefix`, which ends
// with a separator: the separator's next character in its place.
std::string PastPrefix(std::string prefix) {
  prefix.back() = static_cast<char>(prefix.back() + 1);
  return prefix;
}

// The stamp of a record of bytes of `hash`; nothing for other bytes.
std::optional<TFileStamp> StampOfRecord(const std::optional<TPlaylistStamp>& record,
                                        const std::string& hash) {
  if (!record || record->Hash != hash) return std::nullopt;
  return record->Stamp;
}

std::string UnderPrefix(const std::string& root) {
  return !root.empty() && root.back() == '/' ? root : root + "/";
}

}  // namespace

struct TTrackCache::TImpl {
  std::string Path;
  int64_t RowReader = 0;  // the readers' rules the rows must have been read by
  sqlite3* Db = nullptr;
  // A run stores its rows on a thread of its own while it reads others.
  std::mutex Mutex;
  // Whether `Db` is open, told without waiting for a store under way.
  std::atomic<bool> Opened{false};
  // Taken while rows are stored: the notes have a lock of their own.
  std::mutex NotesMutex;
  std::vector<std::string> Notes;
  std::set<std::string> Said;
  // Asked once per playlist or batch of rows of a run: prepared once.
  std::unique_ptr<TStatement> StampRead;
  std::unique_ptr<TStatement> RangeRead;
  std::unique_ptr<TStatement> RowRead;

  ~TImpl() { Close(); }

  TStatement& Prepared(std::unique_ptr<TStatement>& statement, const char* sql) {
    if (!statement) statement = std::make_unique<TStatement>(Db, sql);
    statement->Reset();  // after a failed step, too
    return *statement;
  }

  void Close() {
    StampRead.reset();
    RangeRead.reset();
    RowRead.reset();
    sqlite3_close_v2(Db);
    Db = nullptr;
    Opened = false;
  }

  void Note(const std::string& text) {
    const std::lock_guard lock(NotesMutex);
    if (Said.insert(text).second) Notes.push_back(text);
  }

  // Gives up on the cache for the rest of the run.
  void GoWithout(const std::string& reason) {
    Close();
    Note("Running without the track cache " + Path + ": " + reason);
  }

  void Open() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(Path).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) return GoWithout(error.message());
    Opened = true;  // until Close()
    if (sqlite3_open_v2(Path.c_str(), &Db, kOpenFlags, nullptr) != SQLITE_OK) {
      const std::string message = Db != nullptr ? sqlite3_errmsg(Db) : "out of memory";
      return GoWithout(message);
    }
    sqlite3_busy_timeout(Db, kBusyMilliseconds);
    sqlite3_extended_result_codes(Db, 1);
    // Two runs that make the database at once can meet a lock that the busy
    // handler does not wait for (the switch to WAL): try again for a while.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    for (;;) {
      try {
        Prepare();
        return;
      } catch (const TCacheError& e) {
        const int primary = e.Code & 0xff;
        const bool busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        if (busy && std::chrono::steady_clock::now() < deadline) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          continue;
        }
        if (!e.Broken()) return GoWithout(e.Message);
        return MoveAside();
      }
    }
  }

  // Makes the tables in a database that has none; raises a broken error for
  // one that is not ours.
  void Prepare() {
    // Looked at before anything is written: a foreign file is kept as it was.
    if (!Empty() && !Ours()) throw TCacheError{SQLITE_NOTADB, "not a track cache"};
    Execute(Db, "PRAGMA journal_mode=WAL");
    // A commit per batch of rows: a run killed at any point leaves the last one.
    Execute(Db, "PRAGMA synchronous=NORMAL");
    // Rows are read and written a batch at a time in the order of their
    // paths: a few pages serve, however large the library (a megabyte is as
    // fast as four at a million files, and the thread that stores rows keeps
    // its pages in memory of its own after the run). Not mapped either:
    // every page of a mapped database a run reads stays in its memory until
    // it ends.
    Execute(Db, "PRAGMA cache_size=-1024");
    Execute(Db, "PRAGMA mmap_size=0");
    if (!Empty() && HasTables()) return;
    // Made once; a re-run writes nothing it need not.
    TTransaction transaction(Db, "BEGIN IMMEDIATE");
    if (Empty()) {
      Execute(Db, kColumnsTable);
      Execute(Db, kPlaylistsTable);
      Execute(Db, kRowsTable);
      Execute(Db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
      Execute(Db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    } else if (!Ours()) {
      throw TCacheError{SQLITE_NOTADB, "not a track cache"};
    } else if (!HasRows()) {
      // Made by an earlier build: its rows are read again once, into the new
      // table; its record of written playlists serves as it is.
      Execute(Db, kRowsTable);
      Execute(Db, "DELETE FROM tracks");
    }
    Execute(Db, kStampsTable);
    Execute(Db, kHashIndex);
    transaction.Commit();
  }

  bool Empty() {
    TStatement read(Db,
                    "SELECT (SELECT application_id FROM pragma_application_id) = 0 AND"
                    " (SELECT user_version FROM pragma_user_version) = 0 AND"
                    " (SELECT count(*) FROM sqlite_schema) = 0");
    return read.Step() && read.Integer(0) != 0;
  }
  bool HasRows() {
    TStatement read(Db, "SELECT count(*) FROM sqlite_schema WHERE name = 'track_rows'");
    return read.Step() && read.Integer(0) != 0;
  }
  bool HasTables() {
    TStatement read(Db,
                    "SELECT count(*) FROM sqlite_schema"
                    " WHERE name IN ('track_rows', 'playlist_stamps', 'playlists_by_hash')");
    return read.Step() && read.Integer(0) == 3;
  }
  bool Ours() {
    TStatement read(Db,
                    "SELECT (SELECT application_id FROM pragma_application_id) = ? AND"
                    " (SELECT user_version FROM pragma_user_version) = ?");
    read.Bind(1, kApplicationId).Bind(2, kSchemaVersion);
    return read.Step() && read.Integer(0) != 0;
  }

  // The file is damaged or another program's: kept for a look at
  // PATH.broken, and a new one takes its place.
  void MoveAside() {
    Close();
    const std::string broken = Path + ".broken";
    std::error_code error;
    std::filesystem::rename(Path, broken, error);
    if (error) return GoWithout("cannot move the damaged file aside: " + error.message());
    // Journals of the old file would be taken for the new one's.
    for (const char* journal : {"-wal", "-shm", "-journal"}) {
      std::filesystem::remove(Path + journal, error);
    }
    Note("The track cache " + Path + " was damaged or not Ondrill's: moved aside to " + broken +
         ", a new one made");
    Opened = true;  // until Close()
    if (sqlite3_open_v2(Path.c_str(), &Db, kOpenFlags, nullptr) != SQLITE_OK) {
      return GoWithout(Db != nullptr ? sqlite3_errmsg(Db) : "out of memory");
    }
    sqlite3_busy_timeout(Db, kBusyMilliseconds);
    sqlite3_extended_result_codes(Db, 1);
    try {
      Prepare();
    } catch (const TCacheError& e) {
      GoWithout(e.Message);
    }
  }

  std::optional<TPlaylistStamp> RecordedStamp(std::string_view path) {
    if (!StampRead) {
      StampRead = std::make_unique<TStatement>(
          Db, "SELECT hash, size, mtime_ns, inode FROM playlist_stamps WHERE path = ?");
    }
    TStatement& read = *StampRead;
    read.Reset();  // after a failed step, too
    read.Bind(1, path);
    std::optional<TPlaylistStamp> stamp;
    if (read.Step() && read.IsBytes(0) && read.IsInteger(1) && read.IsInteger(2) &&
        read.IsInteger(3)) {
      stamp = TPlaylistStamp{
          read.Bytes(0),
          {read.Integer(1), read.Integer(2), static_cast<uint64_t>(read.Integer(3))}};
    }
    read.Reset();
    return stamp;
  }

  // A failure met while the database was in use.
  void Failed(const TCacheError& e, const char* what) {
    if (e.Broken()) {
      MoveAside();
    } else {
      Note(std::string(what) + " " + Path + ": " + e.Message);
    }
  }
};

TTrackCache::TTrackCache(const std::string& path, int readerVersion)
    : impl_(std::make_unique<TImpl>()) {
  impl_->Path = path;
  impl_->RowReader = RowReaderOf(readerVersion);
  impl_->Open();
}

TTrackCache::~TTrackCache() = default;

bool TTrackCache::Usable() const {
  return impl_->Opened;
}

std::vector<std::string> TTrackCache::TakeNotes() {
  const std::lock_guard lock(impl_->NotesMutex);
  return std::exchange(impl_->Notes, {});
}

bool TTrackCache::ReadRows(const std::vector<std::string_view>& paths,
                           const std::function<void(size_t, std::string_view)>& take) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr) return false;
  if (paths.empty()) return true;
  try {
    // Values read by other rules, or of other types than ours, are read again.
    const auto serves = [&](TStatement& read, int reader) {
      return read.IsInteger(reader) && read.Integer(reader) == impl_->RowReader &&
             read.IsBlob(reader + 1);
    };
    // One pass over the range the paths span, both in byte order: the rows
    // of a batch's folders lie together. The same path twice takes the row twice.
    TStatement& range =
        impl_->Prepared(impl_->RangeRead,
                        "SELECT path, reader, track FROM track_rows WHERE path >= ? AND path <= ?");
    // One lock for the batch, not one per look-up.
    TTransaction reading(impl_->Db, "BEGIN");
    range.Bind(1, paths.front()).Bind(2, paths.back());
    size_t next = 0;
    size_t passed = 0;
    const size_t most = kPassedPerPath * paths.size() + 64;
    bool whole = false;  // the pass met every row of the range
    while (next < paths.size()) {
      if (!range.Step()) {
        whole = true;
        break;
      }
      if (!range.IsBytes(0)) continue;
      const std::string_view path = range.View(0);
      while (next < paths.size() && paths[next] < path) ++next;
      if (next == paths.size() || paths[next] != path) {
        if (++passed > most) break;
        continue;
      }
      for (; next < paths.size() && paths[next] == path; ++next) {
        if (serves(range, 1)) take(next, range.View(2));
      }
    }
    range.Reset();
    // Past the range's last row: none of the rest has one.
    if (whole) next = paths.size();
    // Those the pass left: far from the rest.
    TStatement& one =
        impl_->Prepared(impl_->RowRead, "SELECT reader, track FROM track_rows WHERE path = ?");
    for (; next < paths.size(); ++next) {
      one.Bind(1, paths[next]);
      if (one.Step() && serves(one, 0)) take(next, one.View(1));
      one.Reset();
    }
    reading.Commit();
    return true;
  } catch (const TCacheError& e) {
    impl_->RangeRead.reset();
    impl_->RowRead.reset();
    impl_->Failed(e, "Track cache not read:");
    return false;
  }
}

void TTrackCache::Store(const std::vector<std::pair<std::string_view, TCachedTrack>>& rows) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr || rows.empty()) return;
  try {
    TTransaction transaction(impl_->Db, "BEGIN IMMEDIATE");
    TStatement write(impl_->Db, "INSERT OR REPLACE INTO track_rows VALUES(?, ?, ?)");
    std::string packed;
    for (const auto& [path, row] : rows) {
      PackTrack(row, packed);
      write.BindKept(1, path).Bind(2, impl_->RowReader).BindKept(3, packed);
      write.Step();
      write.Reset();
    }
    transaction.Commit();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not updated:");
  }
}

bool TTrackCache::HoldsRowsUnder(const std::string& root) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr) return false;
  try {
    const std::string prefix = UnderPrefix(root);
    TStatement any(impl_->Db, "SELECT 1 FROM track_rows WHERE path >= ? AND path < ? LIMIT 1");
    any.Bind(1, prefix).Bind(2, PastPrefix(prefix));
    return any.Step();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not read:");
    return false;
  }
}

int64_t TTrackCache::RowsUnder(const std::string& root) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr) return -1;
  try {
    const std::string prefix = UnderPrefix(root);
    TStatement count(impl_->Db, "SELECT count(*) FROM track_rows WHERE path >= ? AND path < ?");
    count.Bind(1, prefix).Bind(2, PastPrefix(prefix));
    return count.Step() ? count.Integer(0) : -1;
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not read:");
    return -1;
  }
}

void TTrackCache::ForgetGone(const std::string& root, const TPathHashes& found) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr) return;
  try {
    const std::string prefix = UnderPrefix(root);
    std::vector<std::string> gone;
    {
      TStatement list(impl_->Db, "SELECT path FROM track_rows WHERE path >= ? AND path < ?");
      list.Bind(1, prefix).Bind(2, PastPrefix(prefix));
      // Files of formats this run did not look for stay.
      while (list.Step()) {
        const std::string_view path = list.View(0);
        if (!found.MayHold(path) && !StampOf(std::string(path))) gone.emplace_back(path);
      }
    }
    // A run over an unchanged library writes nothing.
    if (gone.empty()) return;
    TTransaction transaction(impl_->Db, "BEGIN IMMEDIATE");
    TStatement remove(impl_->Db, "DELETE FROM track_rows WHERE path = ?");
    for (const std::string& path : gone) {
      remove.Bind(1, path);
      remove.Step();
      remove.Reset();
    }
    transaction.Commit();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not updated:");
  }
}

void TTrackCache::RecordPlaylists(const std::vector<TPlaylistRecord>& records) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr || records.empty()) return;
  try {
    // Only what changed is written: a playlist left as it was keeps its record.
    std::vector<const TPlaylistRecord*> changed;
    {
      TTransaction reading(impl_->Db, "BEGIN");  // one lock for all the reads
      TStatement read(impl_->Db, "SELECT folder, hash FROM playlists WHERE path = ?");
      for (const TPlaylistRecord& record : records) {
        read.Bind(1, record.Path);
        if (!read.Step() || !read.IsBytes(0) || !read.IsBytes(1) ||
            read.Bytes(0) != record.Folder || read.Bytes(1) != record.Hash ||
            StampOfRecord(impl_->RecordedStamp(record.Path), record.Hash) != record.Stamp) {
          changed.push_back(&record);
        }
        read.Reset();
      }
      reading.Commit();
    }
    if (changed.empty()) return;
    TTransaction transaction(impl_->Db, "BEGIN IMMEDIATE");
    TStatement write(impl_->Db, "INSERT OR REPLACE INTO playlists VALUES(?, ?, ?, ?)");
    TStatement stamp(impl_->Db, "INSERT OR REPLACE INTO playlist_stamps VALUES(?, ?, ?, ?, ?)");
    TStatement unstamp(impl_->Db, "DELETE FROM playlist_stamps WHERE path = ?");
    for (const TPlaylistRecord* record : changed) {
      write.Bind(1, record->Path).Bind(2, record->Folder).Bind(3, record->Hash);
      write.Bind(4, record->Time);
      write.Step();
      write.Reset();
      if (record->Stamp) {
        stamp.Bind(1, record->Path).Bind(2, record->Hash).Bind(3, record->Stamp->Size);
        stamp.Bind(4, record->Stamp->MtimeNs).Bind(5, static_cast<int64_t>(record->Stamp->Inode));
        stamp.Step();
        stamp.Reset();
      } else {
        unstamp.Bind(1, record->Path);
        unstamp.Step();
        unstamp.Reset();
      }
    }
    transaction.Commit();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not updated:");
  }
}

std::vector<std::optional<TPlaylistStamp>> TTrackCache::PlaylistStamps(
    const std::vector<std::string_view>& paths) {
  const std::lock_guard lock(impl_->Mutex);
  std::vector<std::optional<TPlaylistStamp>> stamps(paths.size());
  if (impl_->Db == nullptr || paths.empty()) return stamps;
  try {
    TTransaction reading(impl_->Db, "BEGIN");  // one lock for all the reads
    for (size_t at = 0; at < paths.size(); ++at) stamps[at] = impl_->RecordedStamp(paths[at]);
    reading.Commit();
  } catch (const TCacheError& e) {
    impl_->StampRead.reset();
    stamps.assign(paths.size(), std::nullopt);
    impl_->Failed(e, "Track cache not read:");
  }
  return stamps;
}

std::vector<TPlaylistRecord> TTrackCache::PlaylistsFor(const std::string& root,
                                                       const std::vector<uint64_t>* sizes) {
  const std::lock_guard lock(impl_->Mutex);
  std::vector<TPlaylistRecord> records;
  if (impl_->Db == nullptr) return records;
  try {
    const std::string prefix = UnderPrefix(root);
    const auto read = [&](TStatement& list) {
      while (list.Step()) {
        // A record of other types than these names nothing we wrote.
        if (!list.IsBytes(0) || !list.IsBytes(1) || !list.IsBytes(2) || !list.IsInteger(3)) {
          continue;
        }
        records.push_back(
            {list.Bytes(0), list.Bytes(1), list.Bytes(2), list.Integer(3), std::nullopt});
      }
    };
    if (sizes == nullptr) {
      TStatement list(impl_->Db,
                      "SELECT path, folder, hash, time FROM playlists"
                      " WHERE folder = ? OR (folder >= ? AND folder < ?)");
      list.Bind(1, root).Bind(2, prefix).Bind(3, PastPrefix(prefix));
      read(list);
      return records;
    }
    // A hash starts with the size of the bytes it was taken of.
    for (const uint64_t size : *sizes) {
      const std::string from = std::to_string(size) + ':';
      TStatement list(impl_->Db,
                      "SELECT path, folder, hash, time FROM playlists"
                      " WHERE hash >= ? AND hash < ? AND"
                      " (folder = ? OR (folder >= ? AND folder < ?))");
      list.Bind(1, from)
          .Bind(2, PastPrefix(from))
          .Bind(3, root)
          .Bind(4, prefix)
          .Bind(5, PastPrefix(prefix));
      read(list);
    }
  } catch (const TCacheError& e) {
    records.clear();
    impl_->Failed(e, "Track cache not read:");
  }
  return records;
}

void TTrackCache::ForgetPlaylist(const std::string& path) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr) return;
  try {
    TStatement remove(impl_->Db, "DELETE FROM playlists WHERE path = ?");
    remove.Bind(1, path);
    remove.Step();
    TStatement unstamp(impl_->Db, "DELETE FROM playlist_stamps WHERE path = ?");
    unstamp.Bind(1, path);
    unstamp.Step();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not updated:");
  }
}

void TTrackCache::MovePlaylist(const std::string& from, const std::string& to,
                               const std::string& folder) {
  const std::lock_guard lock(impl_->Mutex);
  if (impl_->Db == nullptr || from == to) return;
  try {
    TTransaction transaction(impl_->Db, "BEGIN IMMEDIATE");
    for (const char* sql :
         {"DELETE FROM playlists WHERE path = ?2", "DELETE FROM playlist_stamps WHERE path = ?2",
          "UPDATE playlist_stamps SET path = ?2 WHERE path = ?1"}) {
      TStatement statement(impl_->Db, sql);
      statement.Bind(1, from).Bind(2, to);
      statement.Step();
    }
    TStatement move(impl_->Db, "UPDATE playlists SET path = ?2, folder = ?3 WHERE path = ?1");
    move.Bind(1, from).Bind(2, to).Bind(3, folder);
    move.Step();
    transaction.Commit();
  } catch (const TCacheError& e) {
    impl_->Failed(e, "Track cache not updated:");
  }
}

}  // namespace ondrill
