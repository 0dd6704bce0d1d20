/*
 * Writes playlist bytes through the form row the plan format names. The constructor writes the
 * header, and Add passes each entry to the row's entry writer with a running number. Finish
 * flushes, adds the trailer, takes the bytes and writes the next header. With tag order, entries
 * wait per folder and FlushFolder stable-sorts them by disc, then track, then name.
 */
#include "playlist/playlist_writer.h"

#include <algorithm>

#include "platform/ascii.h"
#include "platform/int_parse.h"
#include "platform/path_helpers.h"

namespace ondrill {
namespace {

// A disc or track number as tags give it ("3/12" is 3); 0 for what is no
// number above 0.
int32_t TagNumber(const std::string& text) {
  std::string_view number = TrimControls(text);
  number = number.substr(0, number.find('/'));
  return std::max(ParseInt32Or(number, 0), 0);
}

std::pair<int64_t, int64_t> OrderKey(const TrackInfo& info) {
  constexpr int64_t kNone = int64_t{1} << 40;
  const int32_t disc = TagNumber(info.Disc);
  const int32_t track = TagNumber(info.Track);
  return {disc > 0 ? disc : kNone, track > 0 ? track : kNone};
}

}  // namespace

// format_ and form_ are references, so the plan format must outlive the writer.
TPlaylistWriter::TPlaylistWriter(const TPlanFormat& format)
    : format_(format), form_(PlaylistFormOf(format.Form)), text_(format.LineEnding) {
  form_.Header(text_);
}

void TPlaylistWriter::Entry(std::string_view entryPath, const TrackInfo& info) {
  form_.Entry(text_, {entryPath, ++count_, info, format_.Fields});
}

void TPlaylistWriter::Add(std::string_view foundPath, std::string_view entryPath,
                          const TrackInfo& info) {
  if (!format_.OrderByTags) return Entry(entryPath, info);
  std::string folder = DirectoryPart(foundPath);
  if (folder != pendingFolder_) FlushFolder();
  pendingFolder_ = std::move(folder);
  pending_.push_back({std::string(entryPath), info, OrderKey(info), BareFileName(foundPath)});
}

std::string TPlaylistWriter::Finish() {
  FlushFolder();
  form_.Trailer(text_, count_);
  std::string bytes = text_.Take();
  // The count restarts so the next playlist numbers its entries from 1 again.
  count_ = 0;
  form_.Header(text_);
  return bytes;
}

void TPlaylistWriter::FlushFolder() {
  std::stable_sort(pending_.begin(), pending_.end(), [](const TPending& a, const TPending& b) {
    return a.Key != b.Key ? a.Key < b.Key : NameOrderLess(a.Name, b.Name);
  });
  for (const TPending& entry : pending_) Entry(entry.EntryPath, entry.Info);
  pending_.clear();
}

}  // namespace ondrill
