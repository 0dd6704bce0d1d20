#pragma once

#include <array>
#include <functional>

#include "app/options.h"
#include "win32/owned_dialog.h"

namespace ondrill {

// The audio formats dialog: which file types the search looks for. It edits a copy of
// the formats; only "&Close" (or Enter) hands the boxes back, Escape and the
// title bar's close leave the formats as they were.
class TFormatsDialog : public TOwnedDialog {
 public:
  using TChosen = std::function<void(const TFormatFlags&)>;
  void Open(HWND owner, const TFormatFlags& flags, TChosen chosen);

  // The format's box.
  HWND Box(bool TFormatFlags::*flag) const;

 protected:
  void OnCommand(int id, int code, HWND control) override;

 private:
  std::array<HWND, kFormatCount> boxes_{};
  TChosen chosen_;
};

}  // namespace ondrill
