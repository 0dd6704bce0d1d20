#include "playlist/run_cache.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

#include "platform/input_file.h"
#include "search/path_helpers.h"

namespace ondrill {
namespace {

std::string FolderOf(const std::string& path) {
  return WithoutTrailingSeparators(DirectoryPart(path));
}

// The bytes of the file at `path`; nothing when it cannot be read whole.
std::optional<std::string> BytesOf(const std::string& path) {
  InputFile file(path);
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  return bytes;
}

}  // namespace

TRunCache::TRunCache(const std::string& path, TRunReport& report, TEngineEvents& events)
    : report_(report), events_(events) {
  if (path.empty()) return;
  cache_ = std::make_unique<TTrackCache>(path);
  Say();
}

TRunCache::~TRunCache() = default;

void TRunCache::Say() {
  if (!cache_) return;
  for (std::string& note : cache_->TakeNotes()) {
    events_.CacheNote(note);
    report_.CacheNotes.push_back(std::move(note));
  }
}

const TKnownTracks* TRunCache::Known(const TFileList& files, const std::vector<size_t>& plan) {
  if (!cache_ || !cache_->Usable()) return nullptr;
  std::vector<std::string> paths;
  paths.reserve(plan.size());
  for (const size_t index : plan) paths.emplace_back(files[index].FoundPath);
  known_ = cache_->Lookup(paths);
  Say();
  return &known_;
}

void TRunCache::Keep(std::string_view path, TGathered& gathered) {
  if (gathered.Fresh) fresh_.emplace_back(std::string(path), std::move(*gathered.Fresh));
}

void TRunCache::Wrote(const std::string& name, const std::string& folder, std::string_view bytes) {
  if (!cache_) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  written_.push_back({name, folder, PlaylistHash(bytes),
                      std::chrono::duration_cast<std::chrono::seconds>(now).count()});
}

void TRunCache::Finish(const TFileList& files, const std::string& scanRoot, bool complete) {
  if (!cache_) return;
  cache_->Store(fresh_);
  cache_->RecordPlaylists(written_);
  if (complete) {
    std::vector<std::string> found;
    found.reserve(files.size());
    for (const TFoundFile& file : files) found.emplace_back(file.FoundPath);
    std::sort(found.begin(), found.end());
    cache_->ForgetGone(scanRoot, found);
  }
  Say();
}

void TRunCache::Prune(const TFileList& files, const std::string& scanRoot,
                      const std::string& directory) {
  if (!cache_ || !cache_->Usable()) {
    const std::string note = "Stale playlists not cleared: there is no track cache to tell them";
    events_.CacheNote(note);
    report_.CacheNotes.push_back(note);
    return;
  }
  std::set<std::string> folders;
  for (const TFoundFile& file : files) folders.insert(FolderOf(std::string(file.FoundPath)));
  std::set<std::string> written;
  for (const TPlaylistRecord& record : written_) written.insert(record.Path);
  for (const TPlaylistRecord& record : cache_->PlaylistsFor(scanRoot)) {
    if (written.count(record.Path) != 0 || folders.count(record.Folder) != 0) continue;
    // Only where this kind of run puts them: another run's are not its own to clear.
    if (FolderOf(record.Path) != (directory.empty() ? record.Folder : directory)) continue;
    const std::optional<std::string> bytes = BytesOf(record.Path);
    if (bytes && PlaylistHash(*bytes) == record.Hash) {
      std::error_code error;
      if (!std::filesystem::remove(record.Path, error) && error) {
        const std::string note = record.Path + ": stale playlist not removed, " + error.message();
        events_.CacheNote(note);
        report_.CacheNotes.push_back(note);
        continue;
      }
      events_.PlaylistRemoved(record.Path);
      report_.Removed.push_back(record.Path);
    }
    // Removed, gone, or edited since: either way no longer ours to clear.
    cache_->ForgetPlaylist(record.Path);
  }
  Say();
}

}  // namespace ondrill
