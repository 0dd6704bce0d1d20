#include "playlist/run_cache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/ascii.h"
#include "platform/directory.h"
#include "platform/input_file.h"
#include "platform/path_helpers.h"
#include "platform/widening.h"
#include "playlist/playlist_forms.h"
#include "track/gather_track_info.h"

namespace ondrill {
namespace {

// The bytes of the file at `path`; nothing when it cannot be read whole.
std::optional<std::string> BytesOf(const std::string& path) {
  InputFile file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

// Rows read are stored this many at a time, each batch in a transaction.
constexpr size_t kStoredAtOnce = 2048;
// An update that wrote for more folders than this looks for gone rows in
// the whole library, in one pass.
constexpr size_t kFewFolders = 64;

// How long after its last change a file's stamp (a song's or a playlist's)
// tells it apart from any later change: more than a FAT medium's two-second tick.
constexpr int64_t kSettledNs = 3'000'000'000;

// A playlist's form, told by its extension, letter case ignored.
std::string FormOf(const std::string& path) {
  const std::string name = BareFileName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : FileNameKey(name.substr(dot));
}

// The size a hash by PlaylistHash tells, before its colon.
std::string_view SizeOfHash(std::string_view hash) {
  return hash.substr(0, hash.find(':'));
}

int64_t NowNs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

// The folder part of `path`, with its last separator, as a stamper holds it.
std::string_view FolderOf(std::string_view path) {
  return path.substr(0, LastSeparator(path));
}

// Takes the stamps of a plan's files, in runs of neighbours so that each
// folder is opened once per run, and those of its playlists: a playlist is
// stamped in its folder while that folder is held for its songs, or at the
// end with the others that no song's folder holds (those in one directory).
// On a local disk a stamp costs no wait, and one helper beside the caller is
// all two processors can use; where stamps wait (a network share: each a
// round trip), up to `jobs` threads take them.
class TStampTaking {
 public:
  TStampTaking(const TFileList& files, const TFileIndices& plan,
               const std::vector<std::string_view>& playlists, int jobs)
      : files_(files),
        plan_(plan),
        playlists_(playlists),
        jobs_(std::max(jobs, 1)),
        stamps_(plan.size()),
        playlistStamps_(playlists.size()),
        claimed_(std::make_unique<std::atomic<bool>[]>(playlists.size())) {
    for (size_t at = 0; at < playlists.size(); ++at) {
      inFolder_[FolderOf(playlists[at])].push_back(at);
    }
    const bool worthAHelper =
        plan.size() + playlists.size() >= 2 * kRun && std::thread::hardware_concurrency() > 1;
    if (jobs_ > 1 && worthAHelper) {
      try {
        first_ = std::jthread([this] { Help(); });
      } catch (const std::system_error&) {
        // The caller takes them all.
      }
    }
  }
  TStampTaking(const TStampTaking&) = delete;
  TStampTaking& operator=(const TStampTaking&) = delete;

  // The stamps, one per entry of the plan and one per playlist, once every
  // one is taken; the calling thread takes what is left.
  std::pair<std::vector<std::optional<TFileStamp>>, std::vector<std::optional<TFileStamp>>> Take() {
    Help();
    if (first_.joinable()) first_.join();
    return {std::move(stamps_), std::move(playlistStamps_)};
  }

 private:
  static constexpr size_t kRun = 64;

  std::string_view PathAt(size_t at) const { return files_[plan_[at]].FoundPath; }

  // Stamps the playlists of `folder` that no thread has, by the stamper that
  // holds that folder now.
  void PlaylistsIn(std::string_view folder, TStamper& stamper) {
    const auto found = inFolder_.find(folder);
    if (found == inFolder_.end()) return;
    for (const size_t at : found->second) {
      if (!claimed_[at].exchange(true)) playlistStamps_[at] = stamper.Stamp(playlists_[at]);
    }
  }

  // Takes runs until none is left; the first thread to start widens the
  // taking once its stamps are seen waiting.
  void Help() {
    TStamper stamper;
    // This thread and the caller are two already.
    const size_t helpers = jobs_ > 2 ? static_cast<size_t>(jobs_ - 2) : 0;
    const bool first = !widened_.exchange(true);
    StepWideningOnWaits(
        first && helpers > 0, helpers, [&] { return TakeRun(stamper); }, [this] { Help(); });
    // Those no song's folder holds, shared by the threads as they finish.
    for (size_t at = 0; at < playlists_.size(); ++at) {
      if (!claimed_[at].exchange(true)) playlistStamps_[at] = stamper.Stamp(playlists_[at]);
    }
  }

  // Stamps the next run of entries, and the playlists of each folder it
  // ends; false when none is left.
  bool TakeRun(TStamper& stamper) {
    const size_t run = next_++;
    if (run * kRun >= plan_.size()) return false;
    const size_t end = std::min(plan_.size(), (run + 1) * kRun);
    for (size_t at = run * kRun; at < end; ++at) {
      const std::string_view path = PathAt(at);
      stamps_[at] = stamper.Stamp(path);
      const std::string_view folder = FolderOf(path);
      if (at + 1 == end || FolderOf(PathAt(at + 1)) != folder) PlaylistsIn(folder, stamper);
    }
    return true;
  }

  const TFileList& files_;
  const TFileIndices& plan_;
  const std::vector<std::string_view>& playlists_;
  const int jobs_;
  std::vector<std::optional<TFileStamp>> stamps_;
  std::vector<std::optional<TFileStamp>> playlistStamps_;
  // Each playlist is stamped by the first thread to claim it.
  std::unordered_map<std::string_view, std::vector<size_t>> inFolder_;
  std::unique_ptr<std::atomic<bool>[]> claimed_;
  std::atomic<size_t> next_{0};  // the next run of entries to take
  std::atomic<bool> widened_{false};
  std::jthread first_;  // last: joined before the rest goes
};

}  // namespace

TRunCache::TRunCache(const std::string& path, TEngineEvents& events) : events_(events) {
  if (path.empty()) return;
  cache_ = std::make_unique<TTrackCache>(path, kReaderVersion);
  Say();
}

TRunCache::~TRunCache() = default;

void TRunCache::Say() {
  if (!cache_) return;
  for (const std::string& note : cache_->TakeNotes()) events_.CacheNote(note);
}

const TKnownTracks* TRunCache::Known(const TFileList& files, const TRunPlan& plan, int jobs,
                                     TStampsAhead* ahead) {
  if (!cache_ || !cache_->Usable()) return nullptr;
  // The playlists a per-folder run may store are told unchanged by their
  // stamps (a consolidated one is read, as there is one).
  std::vector<std::string_view> playlists;
  if (!plan.Consolidated) {
    for (const TPlannedPlaylist& playlist : plan.Playlists) {
      if (playlist.LeftOut == TLeftOut::lNone && !playlist.LeftAsItIs)
        playlists.push_back(playlist.Path);
    }
  }
  // The stamps are taken while the playlists' records are read; those taken
  // ahead are one per found file.
  static const TFileIndices kNone;
  // Nothing to match a first run's files against: they are all read.
  const bool first = ahead == nullptr && !cache_->HoldsRowsUnder(plan.Base);
  firstRun_ = first;
  TStampTaking stamps(files, ahead != nullptr || first ? kNone : plan.Gathered, playlists, jobs);
  std::vector<std::optional<TPlaylistStamp>> recorded = cache_->PlaylistStamps(playlists);
  // Which rows serve, told a batch of entries at a time as their stamps
  // come; their values are read again as the writer takes them.
  known_ = TKnownTracks(plan.Gathered.size());
  std::vector<std::pair<size_t, TFileStamp>> stamped;  // entries of the batch with a stamp
  size_t told = 0;                                     // entries whose stamps came
  bool read = true;
  const auto tell = [&](const std::optional<TFileStamp>& stamp) {
    if (stamp) stamped.emplace_back(told, *stamp);
    if (++told % TKnownTracks::kBatch != 0 && told != known_.size()) return;
    if (read && !stamped.empty()) read = MatchBatch(files, plan.Gathered, stamped);
    stamped.clear();
  };
  auto [now, playlistsNow] = stamps.Take();
  if (ahead == nullptr) {
    for (const std::optional<TFileStamp>& stamp : now) tell(stamp);
  } else {
    // One stamp per found file, in order: those of the plan's. Merged discs
    // put entries out of the walk's order: then their stamps wait for it.
    const bool inOrder = std::is_sorted(plan.Gathered.begin(), plan.Gathered.end());
    std::vector<std::optional<TFileStamp>> held(inOrder ? 0 : files.size());
    size_t file = 0;
    ahead->Take(jobs, [&](const std::optional<TFileStamp>& stamp) {
      if (!inOrder) {
        if (file < held.size()) held[file] = stamp;
      } else if (told < plan.Gathered.size() && plan.Gathered[told] == file) {
        tell(stamp);
      }
      ++file;
    });
    // Not of this list (never so): without stamps, the files are read.
    if (file != files.size()) {
      read = false;
    } else if (!inOrder) {
      for (const size_t entry : plan.Gathered) tell(held[entry]);
    }
  }
  if (!read || told != known_.size()) known_.ForgetRows();
  known_.ReadRowsFrom([this, &files, &gathered = plan.Gathered](size_t from, size_t to,
                                                                const TKnownTracks::TTake& take) {
    ReadBatch(files, gathered, from, to, true, take);
  });
  for (size_t at = 0; at < playlists.size(); ++at) {
    // The first of a name stands: a later one is stamped when it is stored.
    playlists_.try_emplace(playlists[at], TPlaylistNow{playlistsNow[at], std::move(recorded[at])});
  }
  Say();
  return &known_;
}

bool TRunCache::MatchBatch(const TFileList& files, const TFileIndices& gathered,
                           const std::vector<std::pair<size_t, TFileStamp>>& stamped) {
  std::vector<std::pair<std::string_view, size_t>> batch;  // path, place in `stamped`
  batch.reserve(stamped.size());
  for (size_t i = 0; i < stamped.size(); ++i) {
    batch.emplace_back(files[gathered[stamped[i].first]].FoundPath, i);
  }
  return ReadInOrder(std::move(batch), [&](size_t i, std::string_view packed) {
    const auto& [at, stamp] = stamped[i];
    known_.Match(at, packed, stamp);
  });
}

bool TRunCache::ReadBatch(const TFileList& files, const TFileIndices& gathered, size_t from,
                          size_t to, bool serving, const TKnownTracks::TTake& take) {
  std::vector<std::pair<std::string_view, size_t>> batch;  // path, entry
  batch.reserve(to - from);
  for (size_t at = from; at < to; ++at) {
    if (!serving || known_.Matches(at)) batch.emplace_back(files[gathered[at]].FoundPath, at);
  }
  return ReadInOrder(std::move(batch), take);
}

bool TRunCache::ReadInOrder(std::vector<std::pair<std::string_view, size_t>> batch,
                            const std::function<void(size_t, std::string_view)>& take) {
  // The database's order: one pass over the range they span.
  std::sort(batch.begin(), batch.end());
  std::vector<std::string_view> paths;
  paths.reserve(batch.size());
  for (const auto& entry : batch) paths.push_back(entry.first);
  const bool read = cache_->ReadRows(
      paths, [&](size_t i, std::string_view packed) { take(batch[i].second, packed); });
  Say();
  return read;
}

bool TRunCache::Holds(const std::string& path, const std::string& hash,
                      std::optional<TFileStamp>& stamp) {
  if (!cache_ || !cache_->Usable()) return false;
  std::optional<TPlaylistStamp> recorded;
  const auto known = playlists_.find(path);
  if (known != playlists_.end()) {
    stamp = known->second.Now;
    recorded = std::move(known->second.Recorded);
    // Told once: a second playlist of the name finds the file as the first left it.
    playlists_.erase(known);
  } else {
    stamp = StampOf(path);
    if (stamp) recorded = std::move(cache_->PlaylistStamps({path}).front());
  }
  return stamp && recorded && recorded->Hash == hash && recorded->Stamp == *stamp;
}

void TRunCache::Keep(std::string_view path, TGathered& gathered) {
  if (!gathered.Fresh) return;
  // As with playlists: a song changed within its medium's tick of this read
  // may change again unseen by its stamp; it is read again next time.
  if (NowNs() - gathered.Fresh->Stamp.MtimeNs < kSettledNs) return;
  fresh_.emplace_back(path, std::move(*gathered.Fresh));
  ++stored_;
  if (fresh_.size() >= kStoredAtOnce) {
    if (!storer_) storer_ = std::make_unique<TRowStorer>(*cache_);
    storer_->Hand(std::exchange(fresh_, {}));
    fresh_.reserve(kStoredAtOnce);
    Say();
  }
}

void TRunCache::Wrote(const std::string& path, const std::string& folder, const std::string& hash) {
  if (cache_) Kept(path, folder, hash, StampOf(path));
}

void TRunCache::Kept(const std::string& path, const std::string& folder, const std::string& hash,
                     const std::optional<TFileStamp>& stamp) {
  if (!cache_) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // A file changed within the same tick of its medium's clock (two seconds on
  // FAT) keeps its time: a stamp taken that soon after its last change is not
  // kept. The next run reads the playlist once and keeps the stamp then.
  std::optional<TFileStamp> kept = stamp;
  if (kept && NowNs() - kept->MtimeNs < kSettledNs) kept.reset();
  written_.push_back(
      {path, folder, hash, std::chrono::duration_cast<std::chrono::seconds>(now).count(), kept});
}

void TRunCache::Finish(const TFileList& files, const TRunPlan& plan, bool complete) {
  if (!cache_) return;
  if (storer_) storer_->Drain();
  cache_->Store(fresh_);
  cache_->RecordPlaylists(written_);
  fresh_ = {};
  // Rows of files under the plan's base this run found, each once.
  const size_t held = known_.Served() + stored_;
  known_ = TKnownTracks();  // the gatherer is gone
  if (!complete || !cache_->Usable()) return Say();
  // An update that leaves playlists as they are (watch mode) looks only
  // under the folders it wrote for and those it searched again: the rest is
  // as the last run left it.
  std::vector<std::string> roots;
  for (const TPlannedPlaylist& playlist : plan.Playlists) {
    if (!playlist.LeftAsItIs) roots.push_back(playlist.MusicFolder);
  }
  const bool partial = !plan.Consolidated && roots.size() < plan.Playlists.size();
  roots.insert(roots.end(), plan.SearchedAgain.begin(), plan.SearchedAgain.end());
  if (!partial || roots.size() > kFewFolders) roots = {plan.Base};
  const bool whole = roots.size() == 1 && roots.front() == plan.Base;
  // The rows of the first run under the folder are all of files it found;
  // so are those of a run that served or stored as many rows as are held
  // (not counted for a run that read nothing: a plain list's).
  if (whole &&
      (firstRun_ || (held > 0 && cache_->RowsUnder(plan.Base) == static_cast<int64_t>(held)))) {
    return Say();
  }
  const TPathHashes hashes(whole ? files.size() : 0, [&](const auto& add) {
    for (const TFoundFile& file : files) {
      if (whole || std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
            return IsWithin(file.FoundPath, root);
          })) {
        add(file.FoundPath);
      }
    }
  });
  for (const std::string& root : roots) cache_->ForgetGone(root, hashes);
  Say();
}

void TRunCache::FollowMoved(const TRunPlan& plan, bool remove) {
  if (!cache_ || !cache_->Usable() || plan.Consolidated || !plan.Directory.empty()) return;
  // A folder an update leaves alone holds nothing that moved in, nor one
  // whose playlist is, by its stamp, the one a run put there: a folder
  // renamed or moved brings a playlist of another name or place with it.
  std::vector<const TPlannedPlaylist*> looked;
  for (const TPlannedPlaylist& playlist : plan.Playlists) {
    if (playlist.LeftAsItIs || playlist.Path.empty()) continue;
    const auto known = playlists_.find(playlist.Path);
    if (known == playlists_.end() || !known->second.Now || !known->second.Recorded ||
        known->second.Recorded->Stamp != *known->second.Now) {
      looked.push_back(&playlist);
    }
  }
  // The playlist files beside them, each a candidate.
  struct TCandidate {
    const TPlannedPlaylist* Playlist;
    std::string Path;
    std::string Name;
    std::string Form;
    uint64_t Size;
  };
  std::vector<TCandidate> candidates;
  std::vector<uint64_t> sizes;
  for (const TPlannedPlaylist* playlist : looked) {
    const std::string folder = FolderPath(playlist->Path);
    const std::string listed =
        folder.empty() || folder.back() == kHostSeparator ? folder : folder + kHostSeparator;
    for (DirEntry& entry : ListDirectory(listed, "*.*")) {
      if ((entry.Attributes & kAttrDirectory) != 0) continue;
      std::string path = listed + entry.Name;
      std::string form = FormOf(path);
      if (!IsPlaylistExtension(form)) continue;
      sizes.push_back(entry.Size);
      candidates.push_back({playlist, std::move(path), std::move(entry.Name), std::move(form),
                            static_cast<uint64_t>(entry.Size)});
    }
  }
  if (candidates.empty()) return;
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  // An update looks at a few folders: only the records of their files'
  // sizes are read, not every playlist of the library.
  std::vector<TPlaylistRecord> records =
      cache_->PlaylistsFor(plan.Base, sizes.size() <= kFewFolders ? &sizes : nullptr);
  if (records.empty()) return;
  // Only a file of a recorded size can hold a recorded playlist's bytes:
  // the others are never read.
  std::unordered_map<std::string_view, std::vector<const TPlaylistRecord*>> bySize;
  std::unordered_map<std::string, std::vector<const TPlaylistRecord*>> byHash;
  for (const TPlaylistRecord& record : records) {
    bySize[SizeOfHash(record.Hash)].push_back(&record);
    byHash[record.Hash].push_back(&record);
  }
  std::set<std::string> followed;  // records already matched to a file
  for (const TCandidate& candidate : candidates) {
    const TPlannedPlaylist* playlist = candidate.Playlist;
    const std::string& path = candidate.Path;
    const std::string& form = candidate.Form;
    if (bySize.count(std::to_string(candidate.Size)) == 0) continue;
    const std::optional<std::string> bytes = BytesOf(path);
    if (!bytes) continue;
    const auto same = byHash.find(PlaylistHash(*bytes));
    if (same == byHash.end()) continue;
    // Moved: it kept its name, and the place its record names no longer
    // holds it. One that is still there as well is a copy, the user's.
    const TPlaylistRecord* moved = nullptr;
    for (const TPlaylistRecord* record : same->second) {
      if (record->Path == path) {
        moved = nullptr;
        break;
      }
      if (moved != nullptr || followed.count(record->Path) != 0 ||
          BareFileName(record->Path) != candidate.Name) {
        continue;
      }
      const std::optional<std::string> there = BytesOf(record->Path);
      if (!there || PlaylistHash(*there) != record->Hash) moved = record;
    }
    if (moved == nullptr) continue;
    followed.insert(moved->Path);
    if (remove && path != playlist->Path && form == FormOf(playlist->Path)) {
      std::error_code error;
      if (!std::filesystem::remove(path, error) && error) {
        const std::string note = path + ": stale playlist not removed, " + error.message();
        events_.CacheNote(note);
        continue;
      }
      events_.PlaylistRemoved(path);
      cache_->ForgetPlaylist(moved->Path);
    } else {
      cache_->MovePlaylist(moved->Path, path, playlist->MusicFolder);
    }
  }
  Say();
}

void TRunCache::Prune(const TFileList& files, const std::string& scanRoot,
                      const std::string& directory, const std::set<std::string>& merged) {
  if (!cache_ || !cache_->Usable()) {
    const std::string note = "Stale playlists not cleared: there is no track cache to tell them";
    events_.CacheNote(note);
    return;
  }
  std::set<std::string> folders;
  for (const TFoundFile& file : files) folders.insert(FolderPath(std::string(file.FoundPath)));
  std::set<std::string> written;
  std::set<std::pair<std::string, std::string>> writtenFor;  // folders and forms written
  for (const TPlaylistRecord& record : written_) {
    written.insert(record.Path);
    writtenFor.emplace(record.Folder, FormOf(record.Path));
  }
  for (const TPlaylistRecord& record : cache_->PlaylistsFor(scanRoot)) {
    if (written.count(record.Path) != 0) continue;
    // A folder still listed keeps its playlist, unless this run wrote that
    // under another name: the folder's name came to be shared, or no longer is.
    // Another form's playlist of a folder (".pls" beside ".m3u") is not this
    // run's to replace.
    // A disc merged into its album's playlist keeps no playlist of its own.
    if (folders.count(record.Folder) != 0 && merged.count(record.Folder) == 0 &&
        writtenFor.count({record.Folder, FormOf(record.Path)}) == 0) {
      continue;
    }
    // Only where this kind of run puts them: another run's are not its own to clear.
    if (FolderPath(record.Path) != (directory.empty() ? record.Folder : directory)) continue;
    const std::optional<std::string> bytes = BytesOf(record.Path);
    if (bytes && PlaylistHash(*bytes) == record.Hash) {
      std::error_code error;
      if (!std::filesystem::remove(record.Path, error) && error) {
        const std::string note = record.Path + ": stale playlist not removed, " + error.message();
        events_.CacheNote(note);
        continue;
      }
      events_.PlaylistRemoved(record.Path);
    }
    // Removed, gone, or edited since: either way no longer ours to clear.
    cache_->ForgetPlaylist(record.Path);
  }
  Say();
}

}  // namespace ondrill
