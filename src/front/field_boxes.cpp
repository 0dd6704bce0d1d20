/*
 * Keeps the dialog's field choice as an order of field codes plus five box texts, with the none
 * field's dialog text marking a blank box. The constructor opens on a preset when the order equals
 * one; otherwise it opens on Other, with every box shown and filled from the order. Change keeps
 * filled boxes packed toward the front, and Close turns the shown boxes' texts back into codes.
 */
#include "front/field_boxes.h"

#include "app/field_table.h"

namespace ondrill {
namespace {

constexpr const char* kNone = kFields[fcNone].DialogText;

constexpr TFieldOrder kPreset1 = {1, 2, 3, 4, 0};
constexpr TFieldOrder kPreset2 = {2, 3, 4, 0, 0};
constexpr TFieldOrder kPreset3 = {2, 4, 0, 0, 0};

// The FieldCode of a box text: exact, case-sensitive; 0 for anything else.
int32_t CodeOfText(const std::string& text) {
  // Only codes 1 to 5 are looked up in kFields.
  for (int32_t code = 1; code <= 5; ++code) {
    if (text == kFields[static_cast<size_t>(code)].DialogText) return code;
  }
  return 0;
}

}  // namespace

TFieldOrder PresetOrder(TFieldBoxes::TChoice preset) {
  switch (preset) {
    case TFieldBoxes::TChoice::Preset1:
      return kPreset1;
    case TFieldBoxes::TChoice::Preset2:
      return kPreset2;
    case TFieldBoxes::TChoice::Preset3:
      return kPreset3;
    case TFieldBoxes::TChoice::Other:
      break;
  }
  return {0, 0, 0, 0, 0};
}

TFieldBoxes::TFieldBoxes(const TFieldOrder& order) : order_(order) {
  texts_.fill(kNone);
  // A preset match leaves every box hidden, since shown_ starts all false, and every text blank.
  if (order == kPreset1) {
    choice_ = TChoice::Preset1;
  } else if (order == kPreset2) {
    choice_ = TChoice::Preset2;
  } else if (order == kPreset3) {
    choice_ = TChoice::Preset3;
  } else {
    shown_.fill(true);
    for (size_t n = 0; n < kBoxes; ++n) {
      // A code outside 1 to 5 leaves its box blank.
      if (order[n] >= 1 && order[n] <= 5)
        texts_[n] = kFields[static_cast<size_t>(order[n])].DialogText;
    }
  }
}

void TFieldBoxes::ChoosePreset(TChoice preset) {
  choice_ = preset;
  order_ = PresetOrder(preset);
  shown_.fill(false);
}

void TFieldBoxes::ChooseOther() {
  choice_ = TChoice::Other;
  shown_.fill(true);
  // Box 0 keeps its text; the later four are cleared.
  for (size_t n = 1; n < kBoxes; ++n) SetBlank(n);
}

bool TFieldBoxes::Blank(size_t n) const {
  return texts_[n] == kNone;
}

void TFieldBoxes::SetBlank(size_t n) {
  texts_[n] = kNone;
}

void TFieldBoxes::MoveIfBlank(size_t from, size_t to) {
  if (!Blank(to)) return;
  texts_[to] = texts_[from];
  SetBlank(from);
}

void TFieldBoxes::Change(size_t n, const std::string& text) {
  texts_[n] = text;
  // Filling box 0 reveals box 1. Blanking box 1 or 2 clears every box after it, and any change to
  // box 3 clears box 4. A filled box 2, 3 or 4 moves into the first blank box before it: {A, none,
  // none, none, C} after Change(4, C) becomes {A, C, none, none, none}.
  switch (n) {
    case 0:
      shown_[1] = true;
      break;
    case 1:
      if (Blank(1)) {
        for (size_t m = 2; m < kBoxes; ++m) SetBlank(m);
      }
      break;
    case 2:
      if (Blank(2)) {
        SetBlank(3);
        SetBlank(4);
      } else {
        MoveIfBlank(2, 1);
      }
      break;
    case 3:
      SetBlank(4);
      if (!Blank(3)) {
        MoveIfBlank(3, 1);
        MoveIfBlank(3, 2);
      }
      break;
    default:
      if (!Blank(4)) {
        MoveIfBlank(4, 1);
        MoveIfBlank(4, 2);
        MoveIfBlank(4, 3);
      }
      break;
  }
}

const TFieldOrder& TFieldBoxes::Close() {
  if (choice_ == TChoice::Other) {
    // Under Other the order restarts from zeros, so box 0 stores its code even when it is 0, and a
    // later box naming no field leaves 0 in its slot.
    order_ = {0, 0, 0, 0, 0};
    order_[0] = CodeOfText(texts_[0]);
  }
  // Hidden boxes (a preset is chosen) store nothing, so the preset stays.
  for (size_t n = 1; n < kBoxes; ++n) {
    if (!shown_[n]) continue;
    const int32_t code = CodeOfText(texts_[n]);
    if (code != 0) order_[n] = code;
  }
  shown_.fill(false);
  return order_;
}

}  // namespace ondrill
