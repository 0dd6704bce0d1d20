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
constexpr std::array<TFormatBox, 11> kBoxes = {{
    {&TFormAudio::CheckMp3, &TFormatFlags::Mp3},
    {&TFormAudio::CheckWMA, &TFormatFlags::Wma},
    {&TFormAudio::CheckOGG, &TFormatFlags::Ogg},
    {&TFormAudio::CheckFLAC, &TFormatFlags::Flac},
    {&TFormAudio::CheckAAC, &TFormatFlags::Aac},
    {&TFormAudio::CheckAPE, &TFormatFlags::Ape},
    {&TFormAudio::CheckOpus, &TFormatFlags::Opus},
    {&TFormAudio::CheckWV, &TFormatFlags::WavPack},
    {&TFormAudio::CheckMPC, &TFormatFlags::Musepack},
    {&TFormAudio::CheckWAV, &TFormatFlags::Wav},
    {&TFormAudio::CheckAIFF, &TFormatFlags::Aiff},
}};
static_assert(kBoxes.size() == kFormats.size(), "a box for every format");

// The height of the two rows of added boxes.
constexpr int kAddedRows = 62;

const char* LabelOf(bool TFormatFlags::*flag) {
  for (const TFormatInfo& format : kFormats) {
    if (format.Flag == flag) return format.DialogLabel;
  }
  return "";
}

}  // namespace

TFormAudio::TFormAudio(QWidget* parent) : QDialog(parent) {
  setObjectName("FormAudio");
  setWindowTitle("Audio Formats");
  setFont(DialogFont());
  // Two rows below the six boxes of old hold the added formats.
  MakeFixedDialog(this, 234, 172 + kAddedRows);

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
  // Created in focus order: MP3, WMA, OGG, AAC, APE, FLAC, then the added ones.
  CheckMp3 = makeBox("CheckMp3", LabelOf(&TFormatFlags::Mp3), 25, 58, 48, 22, LabelMP3);
  CheckWMA = makeBox("CheckWMA", LabelOf(&TFormatFlags::Wma), 89, 58, 109, 27, LabelWMA);
  CheckOGG = makeBox("CheckOGG", LabelOf(&TFormatFlags::Ogg), 154, 58, 176, 24, LabelOGG);
  CheckAAC = makeBox("CheckAAC", LabelOf(&TFormatFlags::Aac), 25, 89, 48, 21, LabelAAC);
  CheckAPE = makeBox("CheckAPE", LabelOf(&TFormatFlags::Ape), 89, 89, 109, 21, LabelAPE);
  CheckFLAC = makeBox("CheckFLAC", LabelOf(&TFormatFlags::Flac), 154, 89, 176, 26, LabelFLAC);
  CheckOpus = makeBox("CheckOpus", LabelOf(&TFormatFlags::Opus), 25, 120, 48, 28, LabelOpus);
  CheckWV = makeBox("CheckWV", LabelOf(&TFormatFlags::WavPack), 89, 120, 109, 18, LabelWV);
  CheckMPC = makeBox("CheckMPC", LabelOf(&TFormatFlags::Musepack), 154, 120, 176, 23, LabelMPC);
  CheckWAV = makeBox("CheckWAV", LabelOf(&TFormatFlags::Wav), 25, 151, 48, 25, LabelWAV);
  CheckAIFF = makeBox("CheckAIFF", LabelOf(&TFormatFlags::Aiff), 89, 151, 109, 24, LabelAIFF);

  SpeedButton1 = new QPushButton("&Close", this);
  // Reached by Tab and pressed by Enter; Escape closes without taking the boxes.
  SpeedButton1->setFocusPolicy(Qt::StrongFocus);
  SpeedButton1->setDefault(true);
  Place(SpeedButton1, 44, 128 + kAddedRows, 145, 33);
  OnButtonClick(SpeedButton1, [this] { SpeedButton1Click(); });
}

void TFormAudio::Open(const TFormatFlags& flags, TChosen chosen) {
  flags_ = flags;
  chosen_ = std::move(chosen);
  open();
}

void TFormAudio::showEvent(QShowEvent* event) {
  FormActivate();
  QDialog::showEvent(event);
}

void TFormAudio::FormActivate() {
  for (const TFormatBox& format : kBoxes) {
    (this->*format.Box)->setChecked(flags_.*format.Flag);
  }
}

void TFormAudio::SpeedButton1Click() {
  for (const TFormatBox& format : kBoxes) {
    flags_.*format.Flag = (this->*format.Box)->isChecked();
  }
  // No fallback here: with no box ticked the search lists nothing.
  if (chosen_) chosen_(flags_);
  accept();
}

}  // namespace ondrill
