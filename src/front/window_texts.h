/*
 * Holds only constant captions and no code, so a caption changes for every control that shows it.
 * An "&" goes before the letter that becomes the access key, so "&Begin Searching" has B as its
 * key.
 */
#pragma once

#include <array>

namespace ondrill {

// The captions of the windows' controls, menus and dialogs, as both windows
// show them; "&" marks an access key.

inline constexpr const char* kProgramTitle = "Ondrill";

// The main window.
inline constexpr const char* kBrowseHeading = "Select Directory To Begin Scan For Audio Files";
inline constexpr const char* kBrowseHeadingFound = "File Listing";  // once a search found files
inline constexpr const char* kMusicHeading = "Music Found";
inline constexpr const char* kBeginSearching = "&Begin Searching";
inline constexpr const char* kStopSearching = "&Stop Searching";
inline constexpr const char* kStopWriting = "&Stop Writing";
// The key letter need not start the caption: "Sin&gle Playlists" takes g and "Conso&lidated
// Playlist" takes l.
inline constexpr const char* kCreateSingle = "&Create Single Playlist";
inline constexpr const char* kCreateAll = "Create &All Playlists";
inline constexpr const char* kSinglePlaylists = "Sin&gle Playlists";
inline constexpr const char* kConsolidatedPlaylist = "Conso&lidated Playlist";
// One literal written over two source lines; its key is the "t".
inline constexpr const char* kStoreInDirectory =
    "S&tore all created playlists in specific directory";
inline constexpr const char* kRemovePathNote = "Note: Full Path Will Be Removed In Playlist";
inline constexpr const char* kChooseDirectoryTip = "Choose the directory for the playlists (Alt+D)";
inline constexpr const char* kChoosePlaylistTip = "Choose where to save the playlist (Alt+N)";

// The menus.
inline constexpr const char* kMenuFile = "&File";
// Menu captions follow the same "&" rule, as in "E&xit" with x.
inline constexpr const char* kMenuExit = "E&xit";
inline constexpr const char* kMenuOptions = "&Options";
inline constexpr const char* kMenuFileManipulation = "&File Manipulation";
inline constexpr const char* kMenuProperCase = "&Do Proper Case of Filenames on Search";
inline constexpr const char* kMenuCutDriveLetter = "&Cut Drive Letter";
inline constexpr const char* kMenuCutMountPoint = "&Cut Mount Point";
inline constexpr const char* kMenuRemovePath = "Re&move Path Completely";
inline constexpr const char* kMenuRelative = "&Relative To Playlist";
inline constexpr const char* kMenuExtendedM3u = "&Extended M3U Playlists";
// Each extended format has a second caption, the same except for the "(MP3+OGG Only)" suffix;
// which one a menu shows is chosen where these are used.
inline constexpr const char* kMenuExtendedM3uNoTagLib = "&Extended M3U Playlists (MP3+OGG Only)";
inline constexpr const char* kMenuExtendedPls = "Extended &PLS, ver 2";
inline constexpr const char* kMenuExtendedPlsNoTagLib = "Extended &PLS, ver 2  (MP3+OGG Only)";
inline constexpr const char* kMenuXspf = "&XSPF Playlists";
inline constexpr const char* kMenuUtf8Names = "&UTF-8 Names (.m3u8)";
inline constexpr const char* kMenuMergeDiscs = "Merge &Disc Folders into One Playlist";
// Unset it asks for the folder; set it shows it after a colon.
inline constexpr const char* kMenuMusicFolder = "Relative To Music &Folder...";
// Ends in ": " so the chosen folder's path is appended as it is: "/music" makes "Relative To Music
// &Folder: /music".
inline constexpr const char* kMenuMusicFolderSet = "Relative To Music &Folder: ";
inline constexpr const char* kMenuOrderByTags = "&Order Folders by Disc and Track";
inline constexpr const char* kMenuPrune = "&Clear Stale Playlists Ondrill Wrote";
inline constexpr const char* kMenuFormats = "&Select Audio Formats to Search";
inline constexpr const char* kMenuFields = "Select Extended &M3U Fields";
inline constexpr const char* kMenuHelp = "&Help";
inline constexpr const char* kMenuAbout = "&About Ondrill";

// The save dialog's filters, in the "description|patterns|..." form.
inline constexpr const char* kPlaylistFilter =
    "Playlist Files (m3u, m3u8, pls, xspf)|*.m3u;*.m3u8;*.pls;*.xspf|M3U Playlists|*.m3u|"
    "UTF-8 M3U Playlists|*.m3u8|PLS Playlists|*.pls|XSPF Playlists|*.xspf|All Files|*.*";

// The audio formats dialog.
inline constexpr const char* kFormatsTitle = "Audio Formats";
inline constexpr const char* kFormatsHeading = "Select Audio Formats";
inline constexpr const char* kClose = "&Close";

// The extended M3U fields dialog.
inline constexpr const char* kFieldsHeading = "Set order of M3U Format";
// Each preset caption names as many fields as its preset order holds nonzero codes: four, three
// and two.
inline constexpr const char* kFieldsPreset1 = "ARTIST - ALBUM -  TRACK - SONG";
inline constexpr const char* kFieldsPreset2 = "ALBUM - TRACK - SONG";
inline constexpr const char* kFieldsPreset3 = "ALBUM - SONG";
inline constexpr const char* kFieldsOther = "Other";

// The About box.
inline constexpr const char* kAboutTitle = "About Ondrill";
inline constexpr const char* kAboutFreeware = "Freeware";
// ONDRILL_VERSION must expand to a string literal, since the two literals join into one at compile
// time.
inline constexpr const char* kAboutVersion = "Ondrill ver " ONDRILL_VERSION;
inline constexpr const char* kAboutSite = "www.ondrill.example";
inline constexpr const char* kAboutMail = "ondrill@ondrill.example";
inline constexpr const char* kAboutOk = "&Ok";
// The size of 8 must match the lines: one more fails to compile, and one fewer leaves a null
// pointer at the end. Empty strings give blank lines, and a trailing space marks a line whose
// sentence goes on in the next.
inline constexpr std::array<const char*, 8> kAboutLines = {
    "This program will create playlists, labeled .m3u which most audio players ",
    "will read.",
    "",
    "You can create one consolidated list of all your music on a drive.  You can ",
    "also split your playlists up according to the directories they are stored in.  There is ",
    "even the option to save all these separate playlists in one specific directory.",
    "",
    "Enjoy",
};

// The per-folder run's progress window.
inline constexpr const char* kProgressFolders = "Finding Folder Titles";
inline constexpr const char* kProgressLists = "Creating Playlists";
inline constexpr const char* kProgressOk = "&OK";
inline constexpr const char* kProgressStop = "&Stop";

}  // namespace ondrill
