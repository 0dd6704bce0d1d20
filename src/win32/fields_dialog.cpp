/*
 * Shows the title-field dialog over a TFieldBoxes model. Four radio buttons pick a preset or
 * Other, and a row of combo boxes, each listing every field's dialog text, shows the model's
 * boxes. Each click or edit goes to the model first, then ShowBoxes redraws the combos from it. A
 * preset click calls the chosen callback at once; Close hands over whatever the model's Close
 * returns.
 */
#include "win32/fields_dialog.h"

#include "app/field_table.h"
#include "front/window_texts.h"
#include "win32/wide_text.h"

namespace ondrill {

void TFieldsDialog::Open(HWND owner, const TFieldOrder& order, TChosen chosen) {
  if (IsOpen()) return;
  chosen_ = std::move(chosen);
  // The model starts from the order passed in; its Choice picks the radio checked below.
  boxes_.emplace(order);
  // No title, as the other window has none.
  // The boxes as wide as "<none>" needs in the dialog face, the dialog with them.
  OpenOver(owner, "", 420, 251, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  children_.Add(Handle(), L"STATIC", kFieldsHeading, WS_VISIBLE, -1, {8, 8, 240, 24});
  children_.SetFace(14, true);
  struct TRadio {
    int Id;
    const char* Text;
    int Top;
  };
  for (const TRadio& radio : {TRadio{kPreset1, kFieldsPreset1, 42},
                              {kPreset2, kFieldsPreset2, 74},
                              {kPreset3, kFieldsPreset3, 105},
                              {kOther, kFieldsOther, 139}}) {
    // Only the first radio starts a group and takes a tab stop, so the four move as one group with
    // the arrow keys.
    const DWORD group = radio.Id == kPreset1 ? WS_GROUP | WS_TABSTOP : 0;
    children_.Add(Handle(), L"BUTTON", radio.Text, WS_VISIBLE | BS_AUTORADIOBUTTON | group,
                  radio.Id, {10, radio.Top, 260, 17});
  }
  for (size_t n = 0; n < combos_.size(); ++n) {
    // Combos stand 78 apart (lefts 24, 102, 180, and so on), each 70 wide with 150 for its
    // drop-down list. They start hidden; ShowBoxes shows the ones the model shows.
    const int left = 24 + static_cast<int>(n) * 78;
    combos_[n] = children_.Add(Handle(), L"COMBOBOX", "",
                               WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | (n == 0 ? WS_GROUP : 0),
                               kFirstCombo + static_cast<int>(n), {left, 170, 70, 150});
    for (const TFieldInfo& field : kFields) {
      ::SendMessageW(combos_[n], CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Wide(field.DialogText).c_str()));
    }
  }
  const HWND close = children_.Add(Handle(), L"BUTTON", kClose,
                                   WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, IDOK,
                                   {24, 209, 113, 25});
  // The choice's number added to kPreset1 gives its radio id, the same mapping OnCommand uses in
  // reverse.
  const int checked = static_cast<int>(boxes_->Choice()) + kPreset1;
  ::CheckRadioButton(Handle(), kPreset1, kOther, checked);
  ShowBoxes();
  ShowNow(close);
}

void TFieldsDialog::ShowBoxes() {
  showing_ = true;
  for (size_t n = 0; n < combos_.size(); ++n) {
    if (TextOf(combos_[n]) != boxes_->Text(n)) SetText(combos_[n], boxes_->Text(n));
    Show(combos_[n], boxes_->Shown(n));
  }
  showing_ = false;
}

void TFieldsDialog::OnCommand(int id, int code, HWND control) {
  // Commands that come before the first Open have no model to act on.
  if (!boxes_) return;
  if (id >= kPreset1 && id <= kPreset3 && code == BN_CLICKED) {
    boxes_->ChoosePreset(static_cast<TFieldBoxes::TChoice>(id - kPreset1));
    // A preset takes effect at once: the callback gets the new order before the boxes are redrawn.
    if (chosen_) chosen_(boxes_->Order());
    ShowBoxes();
  } else if (id == kOther && code == BN_CLICKED) {
    boxes_->ChooseOther();
    ShowBoxes();
  } else if (id >= kFirstCombo && id < kFirstCombo + 5 && !showing_ &&
             (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
    // Reached only for the five combo ids, and never while ShowBoxes is writing to them.
    std::string text = TextOf(control);
    if (code == CBN_SELCHANGE) {
      // The edit part takes the picked item only after this notice.
      const LRESULT item = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
      // The item index is checked against kFields, whose texts fill each list in order. A negative
      // result (no selection) keeps the edit text.
      if (item >= 0 && static_cast<size_t>(item) < kFields.size()) text = kFields[item].DialogText;
    }
    boxes_->Change(static_cast<size_t>(id - kFirstCombo), text);
    ShowBoxes();
  } else if (id == IDOK) {
    // Other takes effect only here: whatever the model's Close returns goes to the callback.
    if (chosen_) chosen_(boxes_->Close());
    Close();
  } else if (id == IDCANCEL) {
    // Cancel closes without calling back; a preset picked earlier has already taken effect.
    Close();
  }
}

}  // namespace ondrill
