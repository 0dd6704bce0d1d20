/*
 * Shows one auto check box per audio format, placed from kPlaces in focus order, labelled from
 * kFormats and ticked from the flags passed in. On Close, the boxes are read back through the same
 * member pointers into a fresh TFormatFlags and handed to the callback; Cancel drops them.
 */
#include "win32/formats_dialog.h"

#include "app/format_table.h"
#include "front/window_texts.h"

namespace ondrill {
namespace {

// Each format's box and where it stands, in focus order: MP3, WMA, OGG, AAC,
// APE, FLAC, and below them the added ones.
struct TBoxPlace {
  bool TFormatFlags::*Flag;
  int Left;
  int Top;
};
// Three columns at lefts 25, 89 and 154, with rows 31 apart, all in 96-dpi units.
constexpr std::array<TBoxPlace, kFormatCount> kPlaces = {{
    {&TFormatFlags::Mp3, 25, 58},
    {&TFormatFlags::Wma, 89, 58},
    {&TFormatFlags::Ogg, 154, 58},
    {&TFormatFlags::Aac, 25, 89},
    {&TFormatFlags::Ape, 89, 89},
    {&TFormatFlags::Flac, 154, 89},
    {&TFormatFlags::Opus, 25, 120},
    {&TFormatFlags::WavPack, 89, 120},
    {&TFormatFlags::Musepack, 154, 120},
    {&TFormatFlags::Wav, 25, 151},
    {&TFormatFlags::Aiff, 89, 151},
}};

// Finds the label by member pointer; a flag missing from kFormats gets an empty label.
const char* LabelOf(bool TFormatFlags::*flag) {
  for (const TFormatInfo& format : kFormats) {
    if (format.Flag == flag) return format.DialogLabel;
  }
  return "";
}

// Box i gets the id kFirstBox + i, in kPlaces order.
constexpr int kFirstBox = 1000;

}  // namespace

void TFormatsDialog::Open(HWND owner, const TFormatFlags& flags, TChosen chosen) {
  if (IsOpen()) return;
  chosen_ = std::move(chosen);
  OpenOver(owner, kFormatsTitle, 234, 234, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  children_.Add(Handle(), L"STATIC", kFormatsHeading, WS_VISIBLE, -1, {25, 8, 190, 24});
  children_.SetFace(14, false);
  for (size_t i = 0; i < kPlaces.size(); ++i) {
    const TBoxPlace& place = kPlaces[i];
    boxes_[i] = children_.Add(Handle(), L"BUTTON", LabelOf(place.Flag),
                              WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                              kFirstBox + static_cast<int>(i), {place.Left, place.Top, 60, 17});
    // flags.*place.Flag reads the member this place points at, such as Mp3 for the first box.
    SetChecked(boxes_[i], flags.*place.Flag);
  }
  const HWND close =
      children_.Add(Handle(), L"BUTTON", kClose, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                    {44, 190, 145, 33});
  ShowNow(close);
}

HWND TFormatsDialog::Box(bool TFormatFlags::*flag) const {
  for (size_t i = 0; i < kPlaces.size(); ++i) {
    // Null when the flag has no place.
    if (kPlaces[i].Flag == flag) return boxes_[i];
  }
  return nullptr;
}

void TFormatsDialog::OnCommand(int id, int, HWND) {
  if (id == IDOK) {
    // Every flag listed in kPlaces is overwritten from its box; any other flag keeps what a fresh
    // TFormatFlags holds.
    TFormatFlags flags;
    for (size_t i = 0; i < kPlaces.size(); ++i) flags.*kPlaces[i].Flag = Checked(boxes_[i]);
    // No fallback here: with no box ticked the search lists nothing.
    if (chosen_) chosen_(flags);
    Close();
  } else if (id == IDCANCEL) {
    // Cancel closes without a callback, so the formats stay as they were.
    Close();
  }
}

}  // namespace ondrill
