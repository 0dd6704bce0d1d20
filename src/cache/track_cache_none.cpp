/*
 * Every TTrackCache call here reports that there is no database. Usable() is false, reads fail or
 * come back empty, writes do nothing, and no notes are given, so a run reads all of its files.
 */
#include "cache/track_cache.h"

namespace ondrill {

// Builds without SQLite (the Windows cross build): no database, and nothing to say.
struct TTrackCache::TImpl {};

TTrackCache::TTrackCache(const std::string&, int) {}
TTrackCache::~TTrackCache() = default;
bool TTrackCache::Usable() const {
  return false;
}
std::vector<std::string> TTrackCache::TakeNotes() {
  return {};
}
bool TTrackCache::ReadRows(const std::vector<std::string_view>&,
                           const std::function<void(size_t, std::string_view)>&) {
  return false;
}
void TTrackCache::Store(const std::vector<std::pair<std::string_view, TCachedTrack>>&) {}
void TTrackCache::ForgetGone(const std::string&, const TPathHashes&) {}
bool TTrackCache::HoldsRowsUnder(const std::string&) {
  return false;
}
// -1 is what RowsUnder() gives when the database failed.
int64_t TTrackCache::RowsUnder(const std::string&) {
  return -1;
}
void TTrackCache::RecordPlaylists(const std::vector<TPlaylistRecord>&) {}
std::vector<std::optional<TPlaylistStamp>> TTrackCache::PlaylistStamps(
    const std::vector<std::string_view>& paths) {
  // There is one empty entry per path, so callers can index the result by each path's position and
  // find no record.
  return std::vector<std::optional<TPlaylistStamp>>(paths.size());
}
std::vector<TPlaylistRecord> TTrackCache::PlaylistsFor(const std::string&,
                                                       const std::vector<uint64_t>*) {
  return {};
}
void TTrackCache::ForgetPlaylist(const std::string&) {}
void TTrackCache::MovePlaylist(const std::string&, const std::string&, const std::string&) {}

}  // namespace ondrill
