#include "cache/track_cache.h"

namespace ondrill {

// Builds without SQLite (the Windows cross build): no database, and nothing to say.
struct TTrackCache::TImpl {};

TTrackCache::TTrackCache(const std::string&) {}
TTrackCache::~TTrackCache() = default;
bool TTrackCache::Usable() const {
  return false;
}
std::vector<std::string> TTrackCache::TakeNotes() {
  return {};
}
std::vector<std::optional<TCachedTrack>> TTrackCache::Lookup(
    const std::vector<std::string>& paths) {
  return std::vector<std::optional<TCachedTrack>>(paths.size());
}
void TTrackCache::Store(const std::vector<std::pair<std::string, TCachedTrack>>&) {}
void TTrackCache::ForgetGone(const std::string&, const std::vector<std::string>&) {}
void TTrackCache::RecordPlaylists(const std::vector<TPlaylistRecord>&) {}
std::vector<TPlaylistRecord> TTrackCache::PlaylistsFor(const std::string&) {
  return {};
}
void TTrackCache::ForgetPlaylist(const std::string&) {}

}  // namespace ondrill
