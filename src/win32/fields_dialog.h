#pragma once

#include <array>
#include <functional>
#include <optional>

#include "front/field_boxes.h"
#include "win32/owned_dialog.h"

namespace ondrill {

// The extended M3U title fields dialog over TFieldBoxes: a preset takes
// effect at once, "Other" when "&Close" (or Enter) closes it; Escape and the
// title bar's close keep what has taken effect.
class TFieldsDialog : public TOwnedDialog {
 public:
  using TChosen = std::function<void(const TFieldOrder&)>;
  void Open(HWND owner, const TFieldOrder& order, TChosen chosen);

  enum : int { kPreset1 = 1100, kPreset2, kPreset3, kOther, kFirstCombo = 1110 };
  HWND Control(int id) const { return ::GetDlgItem(Handle(), id); }

 protected:
  void OnCommand(int id, int code, HWND control) override;

 private:
  // Draws the boxes from the model.
  void ShowBoxes();

  std::optional<TFieldBoxes> boxes_;
  std::array<HWND, TFieldBoxes::kBoxes> combos_{};
  bool showing_ = false;  // the boxes are being drawn: their changes are not the user's
  TChosen chosen_;
};

}  // namespace ondrill
