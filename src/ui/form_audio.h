#pragma once

#include <QDialog>
#include <array>

#include "app/options.h"

class QCheckBox;
class QPushButton;

namespace ondrill {

class TClickLabel;

// "Audio Formats": which file types the search looks for. Only "&Close"
// stores the boxes; the title-bar button leaves the options as they were.
class TFormAudio : public QDialog {
  Q_OBJECT
 public:
  TFormAudio(Options& options, QWidget* parent);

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

  Options& options_;
};

}  // namespace ondrill
