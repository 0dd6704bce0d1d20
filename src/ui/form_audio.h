#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/options.h"

class QCheckBox;
class QPushButton;

namespace ondrill {

class TClickLabel;

// "Audio Formats": which file types the search looks for. It edits a copy of
// the formats; only "&Close" hands the boxes back, the title-bar button
// leaves the formats as they were.
class TFormAudio : public QDialog {
  Q_OBJECT
 public:
  using TChosen = std::function<void(const TFormatFlags&)>;
  explicit TFormAudio(QWidget* parent);

  // Shows the dialog, modal, over `flags`; "&Close" hands the choice to `chosen`.
  void Open(const TFormatFlags& flags, TChosen chosen);

  // The boxes in screen order: MP3, WMA, OGG, AAC, APE, FLAC, and below them
  // the added formats OPUS, WV, MPC, WAV, AIFF.
  QCheckBox* CheckMp3;
  QCheckBox* CheckWMA;
  QCheckBox* CheckOGG;
  QCheckBox* CheckAAC;
  QCheckBox* CheckAPE;
  QCheckBox* CheckFLAC;
  QCheckBox* CheckOpus;
  QCheckBox* CheckWV;
  QCheckBox* CheckMPC;
  QCheckBox* CheckWAV;
  QCheckBox* CheckAIFF;
  TClickLabel* LabelMP3;
  TClickLabel* LabelWMA;
  TClickLabel* LabelOGG;
  TClickLabel* LabelAAC;
  TClickLabel* LabelAPE;
  TClickLabel* LabelFLAC;
  TClickLabel* LabelOpus;
  TClickLabel* LabelWV;
  TClickLabel* LabelMPC;
  TClickLabel* LabelWAV;
  TClickLabel* LabelAIFF;
  QPushButton* SpeedButton1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void SpeedButton1Click();

  TFormatFlags flags_;
  TChosen chosen_;
};

}  // namespace ondrill
