#include "ui/form_audio.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/format_table.h"
#include "ui/event_adapters.h"
#include "ui/ui_style.h"

namespace ondrill {
namespace {

// Each format's box, paired by name: an order of the formats table of its own
// can never tie a box to another format.
struct TFormatBox {
  QCheckBox* TFormAudio::*Box;
  bool TFormatFlags::*Flag;
};
constexpr std::array<TFormatBox, 6> kBoxes = {{
    {&TFormAudio::CheckMp3, &TFormatFlags::Mp3},
    {&TFormAudio::CheckWMA, &TFormatFlags::Wma},
    {&TFormAudio::CheckOGG, &TFormatFlags::Ogg},
    {&TFormAudio::CheckFLAC, &TFormatFlags::Flac},
    {&TFormAudio::CheckAAC, &TFormatFlags::Aac},
    {&TFormAudio::CheckAPE, &TFormatFlags::Ape},
}};
static_assert(kBoxes.size() == kFormats.size(), "a box for every format");

const char* LabelOf(bool TFormatFlags::*flag) {
  for (const TFormatInfo& format : kFormats) {
    if (format.Flag == flag) return format.DialogLabel;
  }
  return "";
}

}  // namespace

TFormAudio::TFormAudio(Options& options, QWidget* parent) : QDialog(parent), options_(options) {
  setObjectName("FormAudio");
  setWindowTitle("Audio Formats");
  setFont(DialogFont());
  MakeFixedDialog(this, 234, 172);

  auto* label1 = new QLabel("Select Audio Formats", this);
  label1->setFont(DialogFont(14));
  Place(label1, 25, 8, 180, 24);

  auto makeBox = [this](const char* name, const char* text, int left, int top, int labelLeft,
                        int labelWidth, TClickLabel*& label) {
    auto* box = new QCheckBox(this);
    box->setObjectName(name);
    box->setAccessibleName(text);
    Place(box, left, top, 18, 17);
    label = new TClickLabel(text, this);
    Place(label, labelLeft, top + 2, labelWidth, 13);
    OnLabelClick(label, [box] { box->setChecked(!box->isChecked()); });
    return box;
  };
  // Created in focus order: MP3, WMA, OGG, AAC, APE, FLAC.
  CheckMp3 = makeBox("CheckMp3", LabelOf(&TFormatFlags::Mp3), 25, 58, 48, 22, LabelMP3);
  CheckWMA = makeBox("CheckWMA", LabelOf(&TFormatFlags::Wma), 89, 58, 109, 27, LabelWMA);
  CheckOGG = makeBox("CheckOGG", LabelOf(&TFormatFlags::Ogg), 154, 58, 176, 24, LabelOGG);
  CheckAAC = makeBox("CheckAAC", LabelOf(&TFormatFlags::Aac), 25, 89, 48, 21, LabelAAC);
  CheckAPE = makeBox("CheckAPE", LabelOf(&TFormatFlags::Ape), 89, 89, 109, 21, LabelAPE);
  CheckFLAC = makeBox("CheckFLAC", LabelOf(&TFormatFlags::Flac), 154, 89, 176, 26, LabelFLAC);

  SpeedButton1 = new QPushButton("&Close", this);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->setAutoDefault(false);
  Place(SpeedButton1, 44, 128, 145, 33);
  OnButtonClick(SpeedButton1, [this] { SpeedButton1Click(); });
}

void TFormAudio::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TFormAudio::FormActivate() {
  for (const TFormatBox& format : kBoxes) {
    (this->*format.Box)->setChecked(options_.FormatFlags.*format.Flag);
  }
}

void TFormAudio::SpeedButton1Click() {
  Options edited = options_;
  for (const TFormatBox& format : kBoxes) {
    edited.FormatFlags.*format.Flag = (this->*format.Box)->isChecked();
  }
  // No fallback here: with no box ticked the search lists nothing.
  DeriveSearchPatterns(edited, /*atStartUp=*/false);
  options_ = edited;
  accept();
}

}  // namespace ondrill
