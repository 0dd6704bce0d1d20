#include "ui/form_audio.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "ui/event_adapters.h"
#include "ui/ui_style.h"

namespace ondrill {
namespace {

struct TFormatBox {
  QCheckBox* TFormAudio::*Box;
  bool TFormatFlags::*Flag;
};

constexpr std::array<TFormatBox, 6> kFormatBoxes = {{
    {&TFormAudio::CheckMp3, &TFormatFlags::Mp3},
    {&TFormAudio::CheckWMA, &TFormatFlags::Wma},
    {&TFormAudio::CheckOGG, &TFormatFlags::Ogg},
    {&TFormAudio::CheckFLAC, &TFormatFlags::Flac},
    {&TFormAudio::CheckAAC, &TFormatFlags::Aac},
    {&TFormAudio::CheckAPE, &TFormatFlags::Ape},
}};

}  // namespace

TFormAudio::TFormAudio(OptionState& state, QWidget* parent) : QDialog(parent), state_(state) {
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
  CheckMp3 = makeBox("CheckMp3", "MP3", 25, 58, 48, 22, LabelMP3);
  CheckWMA = makeBox("CheckWMA", "WMA", 89, 58, 109, 27, LabelWMA);
  CheckOGG = makeBox("CheckOGG", "OGG", 154, 58, 176, 24, LabelOGG);
  CheckAAC = makeBox("CheckAAC", "AAC", 25, 89, 48, 21, LabelAAC);
  CheckAPE = makeBox("CheckAPE", "APE", 89, 89, 109, 21, LabelAPE);
  CheckFLAC = makeBox("CheckFLAC", "FLAC", 154, 89, 176, 26, LabelFLAC);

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
  for (const TFormatBox& format : kFormatBoxes) {
    (this->*format.Box)->setChecked(state_.FormatFlags.*format.Flag);
  }
}

void TFormAudio::SpeedButton1Click() {
  for (const TFormatBox& format : kFormatBoxes) {
    state_.FormatFlags.*format.Flag = (this->*format.Box)->isChecked();
  }
  // No fallback here: with no box ticked the search lists nothing.
  DeriveSearchPatterns(state_, /*atStartUp=*/false);
  accept();
}

}  // namespace ondrill
