/*
 * Runs the extended M3U field-order dialog, where each order is five field codes and 0 fills the
 * unused places. Opening stores a copy of the order. Showing it checks the preset radio that
 * matches exactly, or "Other" with the five boxes filled in. A preset radio reports its order at
 * once and hides the boxes. Under "Other", the Combo handlers keep filled boxes from leaving blank
 * ones before them. "&Close" then stores the boxes through the hidden MakeOther button and reports
 * that order too.
 */
#include "ui/form_extm3u.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/field_table.h"
#include "ui/event_adapters.h"
#include "ui/ui_style.h"

namespace ondrill {
namespace {

constexpr const char* kNone = kFields[fcNone].DialogText;

// Matched against the whole array in FormActivate, so an order equal to one of these comes back as
// its radio.
constexpr TFieldOrder kPreset1 = {1, 2, 3, 4, 0};
constexpr TFieldOrder kPreset2 = {2, 3, 4, 0, 0};
constexpr TFieldOrder kPreset3 = {2, 4, 0, 0, 0};

// The FieldCode of a box text: exact, case-sensitive; 0 for anything else.
int32_t CodeOfText(const QString& text) {
  // Code 0 is never returned for a match, so a box that is blank or holds typed text counts as
  // empty.
  for (int32_t code = 1; code <= 5; ++code) {
    if (text == kFields[static_cast<size_t>(code)].DialogText) return code;
  }
  return 0;
}

}  // namespace

TFormEXTM3U::TFormEXTM3U(QWidget* parent) : QDialog(parent) {
  setObjectName("FormEXTM3U");
  // No title: an empty one would make the platform show the program's name.
  setWindowTitle(" ");
  setFont(DialogFont());

  auto* label3 = new QLabel("Set order of M3U Format", this);
  label3->setFont(DialogFont(14, true));
  Place(label3, 8, 8, 229, 24);

  // Focus moves through the boxes first, then the radio buttons.
  for (size_t i = 0; i < Combos.size(); ++i) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString("Combo%1").arg(i + 1));
    // Editable so that SetText can show any text, but typing adds no item and gets no completion.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    for (const TFieldInfo& field : kFields) box->addItem(field.DialogText);
    box->setCurrentIndex(0);
    Combos[i] = box;
  }
  // The designed 61 pixels clip "<none>" in most faces: the boxes take the
  // size their items need, keep the designed gap, and widen the dialog.
  const QSize needed = Combos[0]->sizeHint();
  // sizeHint is taken from the first box only; all five boxes hold the same items, so it fits
  // each.
  const int boxWidth = std::max(61, needed.width());
  const int boxHeight = std::max(21, needed.height());
  constexpr int kFirstLeft = 32, kGap = 11, kRightMargin = 14;
  for (size_t i = 0; i < Combos.size(); ++i) {
    Place(Combos[i], kFirstLeft + static_cast<int>(i) * (boxWidth + kGap), 170, boxWidth,
          boxHeight);
  }
  // With the designed 61 pixels, the last box ends at 32 + 5*61 + 4*11 = 381, and 381 + 14 = 395,
  // the designed dialog width.
  const int lastRight = kFirstLeft + 5 * boxWidth + 4 * kGap;
  MakeFixedDialog(this, std::max(395, lastRight + kRightMargin), 251);

  auto makeChoice = [this](const char* name, const char* text, int top, int labelWidth,
                           TClickLabel*& label) {
    auto* radio = new QRadioButton(this);
    radio->setObjectName(name);
    radio->setAccessibleName(text);
    Place(radio, 10, top, 16, 17);
    label = new TClickLabel(text, this);
    Place(label, 32, top + 2, labelWidth, 13);
    OnLabelClick(label, [radio] { radio->setChecked(true); });
    return radio;
  };
  SCRadioButton1 =
      makeChoice("SCRadioButton1", "ARTIST - ALBUM -  TRACK - SONG", 42, 173, LabelAAC);
  SCRadioButton2 = makeChoice("SCRadioButton2", "ALBUM - TRACK - SONG", 74, 122, Label1);
  SCRadioButton3 = makeChoice("SCRadioButton3", "ALBUM - SONG", 105, 77, Label2);
  RadioOther = makeChoice("RadioOther", "Other", 139, 26, LabelOther);
  // Moves the label one pixel above the top + 2 that makeChoice gave it.
  LabelOther->move(32, 140);

  sbMakeOther = new QPushButton("MakeOther", this);
  Place(sbMakeOther, 64, 136, 73, 22);
  sbMakeOther->hide();

  ByDir = new QPushButton("&Close", this);
  // Reached by Tab and pressed by Enter; Escape closes without taking the fields.
  ByDir->setFocusPolicy(Qt::StrongFocus);
  ByDir->setDefault(true);
  Place(ByDir, 24, 209, 113, 25);

  OnRadioClick(SCRadioButton1, [this] { Preset(kPreset1); });
  OnRadioClick(SCRadioButton2, [this] { Preset(kPreset2); });
  OnRadioClick(SCRadioButton3, [this] { Preset(kPreset3); });
  OnRadioClick(RadioOther, [this] { RadioOtherClick(); });
  OnComboChange(Combo(1), [this] { Combo(2)->show(); });
  OnComboChange(Combo(2), [this] { Combo2Change(); });
  OnComboChange(Combo(3), [this] { Combo3Change(); });
  OnComboChange(Combo(4), [this] { Combo4Change(); });
  OnComboChange(Combo(5), [this] { Combo5Change(); });
  OnButtonClick(sbMakeOther, [this] { sbMakeOtherClick(); });
  OnButtonClick(ByDir, [this] { ByDirClick(); });
}

void TFormEXTM3U::Open(const TFieldOrder& order, TChosen chosen) {
  order_ = order;
  chosen_ = std::move(chosen);
  // open() returns at once, so `chosen` is called later from the handlers.
  open();
}

void TFormEXTM3U::Choose(const TFieldOrder& order) {
  order_ = order;
  if (chosen_) chosen_(order_);
}

void TFormEXTM3U::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TFormEXTM3U::FormActivate() {
  const TFieldOrder order = order_;
  if (order == kPreset1) {
    SCRadioButton1->setChecked(true);
  } else if (order == kPreset2) {
    SCRadioButton2->setChecked(true);
  } else if (order == kPreset3) {
    SCRadioButton3->setChecked(true);
  } else {
    RadioOther->setChecked(true);
    // Codes outside 1 to 5, such as 0, leave that box showing whatever text it had before.
    for (int n = 1; n <= 5; ++n) {
      Combo(n)->show();
      const int32_t code = order[static_cast<size_t>(n - 1)];
      if (code >= 1 && code <= 5) SetText(n, kFields[static_cast<size_t>(code)].DialogText);
    }
  }
}

void TFormEXTM3U::Preset(const TFieldOrder& order) {
  Choose(order);
  // Hidden boxes are skipped by sbMakeOtherClick, so a later "&Close" leaves the preset unchanged.
  for (QComboBox* box : Combos) box->hide();
}

void TFormEXTM3U::RadioOtherClick() {
  Combo(1)->show();
  // Box 1 keeps its text; boxes 2 to 5 start blank, so only the first field is set.
  for (int n = 2; n <= 5; ++n) {
    SetBlank(n);
    Combo(n)->show();
  }
}

bool TFormEXTM3U::Blank(int n) const {
  return Combo(n)->currentText() == kNone;
}

void TFormEXTM3U::SetText(int n, const QString& text) {
  Combo(n)->setEditText(text);
  Combo(n)->lineEdit()->setCursorPosition(0);  // show the start of the text
}

void TFormEXTM3U::SetBlank(int n) {
  SetText(n, kNone);
}

void TFormEXTM3U::MoveIfBlank(int from, int to) {
  if (!Blank(to)) return;
  SetText(to, Combo(from)->currentText());
  SetBlank(from);
}

void TFormEXTM3U::Combo2Change() {
  if (!Blank(2)) return;
  // Emptying box 2 empties every later box, so no field comes after a gap.
  for (int n = 3; n <= 5; ++n) SetBlank(n);
}

void TFormEXTM3U::Combo3Change() {
  if (Blank(3)) {
    SetBlank(4);
    SetBlank(5);
    return;
  }
  // Example: with box 2 blank, choosing a field in box 3 puts it in box 2 and leaves box 3 blank.
  MoveIfBlank(3, 2);
}

void TFormEXTM3U::Combo4Change() {
  // A change to box 4 always clears box 5, even when box 4 is then left with a field.
  SetBlank(5);
  if (Blank(4)) return;
  MoveIfBlank(4, 2);
  MoveIfBlank(4, 3);
}

void TFormEXTM3U::Combo5Change() {
  if (Blank(5)) return;
  MoveIfBlank(5, 2);
  MoveIfBlank(5, 3);
  MoveIfBlank(5, 4);
}

void TFormEXTM3U::sbMakeOtherClick() {
  TFieldOrder order = order_;
  if (RadioOther->isChecked()) {
    // Under "Other" the order is built from zeros, so blank boxes end as 0 and box 1 may be 0 as
    // well.
    order = {0, 0, 0, 0, 0};
    order[0] = CodeOfText(Combo(1)->currentText());
  }
  // Hidden boxes (a preset is chosen) store nothing, so the preset stays.
  for (int n = 2; n <= 5; ++n) {
    if (Combo(n)->isHidden()) continue;
    const int32_t code = CodeOfText(Combo(n)->currentText());
    // A blank or unknown box keeps the stored code, which under "Other" is the 0 set above.
    if (code != 0) order[static_cast<size_t>(n - 1)] = code;
  }
  Choose(order);
}

void TFormEXTM3U::ByDirClick() {
  // The order is stored first, while the boxes still show; hiding them afterwards leaves them
  // hidden for the next showing.
  sbMakeOther->click();
  for (QComboBox* box : Combos) box->hide();
  accept();
}

}  // namespace ondrill
