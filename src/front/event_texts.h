#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/engine_events.h"

namespace ondrill {

// The texts the window and ondrill-cli show for what the engine reports,
// made here once: a changed text changes for both.

// The counter panel: "Total  Found:" before the first count, then with it.
std::string CounterText(std::optional<int32_t> count);
// A status message as the message panel shows it: "Message: TEXT".
std::string MessageText(const std::string& text);
// The message while the search is in a folder.
std::string SearchingText(const std::string& folder);
// The message of a search that ended by itself: whether it found files.
std::string SearchEndedText(int32_t found);
// The message of a search ended by a stop.
std::string HaltedText();
// Said once a search where Proper Case kept names as they were.
std::string ProperCaseSkippedText();

// The progress of a per-folder run at an entry of `folder`.
std::string CreatingText(const std::string& folder);
// While a consolidated run writes its playlist `name`.
std::string WritingText(const std::string& name);
// A playlist of the run written (or left as it already was).
std::string PlaylistStoredText(const std::string& name);
// "12 playlists written, 3 unchanged": of a run's playlists, those written
// anew and those left as they were.
std::string WrittenCountText(size_t written, size_t unchanged);
// ", 2 could not be written"; empty when none failed.
std::string FailedCountText(size_t failed);
// How a per-folder run ended: "12 playlists written", with ", 3 unchanged"
// and ", 2 could not be written" where so.
std::string RunOutcomeText(size_t written, size_t unchanged, size_t failed);
// A folder the search could not list, and why.
std::string CannotReadFolderText(const std::string& folder, const std::string& reason);
// After a search's message: " (1 folder could not be read)".
std::string UnreadableFoldersText(size_t count);
// A run ended by a stop: "Stopped: 32 playlists written", and those left as
// they were when there are any.
std::string StoppedText(size_t written, size_t unchanged);
// An entry written with the values found without its ID3v2 tag: the file
// and why ("PATH: MESSAGE").
std::string TagSkippedText(const std::string& fileAndWhy);
// A stale playlist the run removed.
std::string PlaylistRemovedText(const std::string& name);

// An entry or a playlist the run left out, and why ("PATH: left out, ...").
std::string LeftOutText(TLeftOut why, const std::string& path);
// A playlist with `count` entries outside the music folder.
std::string KeptFullPathsText(const std::string& name, size_t count);
// A playlist written under another name than `asked`, which the medium refused.
std::string RenamedText(const std::string& asked, const std::string& written);

}  // namespace ondrill
