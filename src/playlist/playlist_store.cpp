#include "playlist/playlist_store.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/input_file.h"
#include "platform/text_file.h"
#include "playlist/playlist_names.h"
#include "playlist/run_cache.h"

namespace ondrill {
namespace {

// Writes go to the absolute path; a failure names the playlist as the run
// reports it, as when it was written from the searched folder.
template <typename Write>
auto NamedAs(const std::string& path, const std::string& name, Write write) {
  try {
    return write();
  } catch (const OndrillError& error) {
    std::string message = error.what();
    const std::string said = "\"" + path + "\"";
    const size_t at = message.find(said);
    if (at == std::string::npos || path == name) throw;
    message.replace(at, said.size(), "\"" + name + "\"");
    throw OndrillError(message, error.SystemError());
  }
}

}  // namespace

bool FileHolds(const std::string& path, std::string_view bytes) {
  InputFile file(path);
  if (!file.IsOpen() || file.Size() != static_cast<int64_t>(bytes.size())) return false;
  std::string held(bytes.size(), '\0');
  return file.ReadAt(0, held.data(), held.size()) == held.size() && held == bytes;
}

TPlaylistStore::TPlaylistStore(const TRunPlan& plan, TEngineEvents& events, TRunCache& cache)
    : plan_(plan), events_(events), cache_(cache) {}

void TPlaylistStore::Store(const TPlannedPlaylist& playlist, const std::string& bytes) {
  if (plan_.Consolidated) {
    const bool unchanged = FileHolds(playlist.Path, bytes);
    if (!unchanged) {
      NamedAs(playlist.Path, playlist.Name, [&] { WriteBytesToFile(playlist.Path, bytes); });
    }
    Stored(playlist.Name, unchanged);
    return;
  }
  const std::string hash = PlaylistHash(bytes);
  std::optional<TFileStamp> stamp;
  if (Holds(playlist.Path, bytes, hash, stamp)) {
    Stored(playlist.Name, true);
    cache_.Kept(playlist.Path, playlist.MusicFolder, hash, stamp);
    return;
  }
  const uint32_t refused = NamedAs(playlist.Path, playlist.Name, [&] {
    return WriteBytesUnlessNameRefused(playlist.Path, bytes);
  });
  if (refused == 0) {
    Stored(playlist.Name, false);
    cache_.Wrote(playlist.Path, playlist.MusicFolder, hash);
    return;
  }
  StoreRenamed(playlist, bytes, hash, refused);
}

// Told by the stamp where a run recorded the file with these bytes: a
// library's worth of playlists is not read again on every run.
bool TPlaylistStore::Holds(const std::string& path, std::string_view bytes, const std::string& hash,
                           std::optional<TFileStamp>& stamp) {
  return cache_.Holds(path, hash, stamp) || FileHolds(path, bytes);
}

void TPlaylistStore::Stored(const std::string& name, bool unchanged) {
  stored_.push_back(name);
  if (unchanged) {
    events_.PlaylistUnchanged(name);
  } else {
    events_.PlaylistWritten(name);
  }
}

// A name a per-folder playlist may not take: one stored already by this run
// ("AC_DC" beside "AC:DC"), or in the playlist directory one still to come.
bool TPlaylistStore::Taken(const std::string& stem, const std::string& name) const {
  if (std::find(stored_.begin(), stored_.end(), name) != stored_.end()) return true;
  if (plan_.Directory.empty()) return false;
  return std::any_of(plan_.Playlists.begin(), plan_.Playlists.end(),
                     [&](const TPlannedPlaylist& other) { return other.Stem == stem; });
}

void TPlaylistStore::StoreRenamed(const TPlannedPlaylist& playlist, const std::string& bytes,
                                  const std::string& hash, uint32_t refused) {
  const std::string safe = MediumSafeName(playlist.Stem);
  if (safe == playlist.Stem)
    throw OndrillError(CannotCreateMessage(playlist.Name, refused), refused);
  // The planned name with another stem: where it goes stays.
  const std::string& extension = plan_.Format.Extension;
  const std::string where =
      playlist.Name.substr(0, playlist.Name.size() - playlist.Stem.size() - extension.size());
  std::string stem = safe;
  std::string name = where + stem + extension;
  for (int n = 2; Taken(stem, name); ++n) {
    stem = safe + " (" + std::to_string(n) + ")";
    name = where + stem + extension;
  }
  const std::string path = ResolvedAgainst(name, plan_.Base);
  std::optional<TFileStamp> stamp;
  const bool unchanged = Holds(path, bytes, hash, stamp);
  if (!unchanged) {
    const uint32_t again =
        NamedAs(path, name, [&] { return WriteBytesUnlessNameRefused(path, bytes); });
    if (again != 0) throw OndrillError(CannotCreateMessage(playlist.Name, refused), refused);
  }
  events_.PlaylistRenamed(playlist.Name, name);
  Stored(name, unchanged);
  if (unchanged) {
    cache_.Kept(path, playlist.MusicFolder, hash, stamp);
  } else {
    cache_.Wrote(path, playlist.MusicFolder, hash);
  }
}

}  // namespace ondrill
