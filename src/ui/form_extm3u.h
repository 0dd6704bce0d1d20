#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/options.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace ondrill {

class TClickLabel;

// The extended M3U title fields: three presets that take effect at once, or
// "Other" with five boxes that are stored only by "&Close". It edits a copy of
// the order and hands each choice back as it takes effect.
class TFormEXTM3U : public QDialog {
  Q_OBJECT
 public:
  using TChosen = std::function<void(const TFieldOrder&)>;
  explicit TFormEXTM3U(QWidget* parent);

  // Shows the dialog, modal, over `order`; `chosen` takes each choice made.
  void Open(const TFieldOrder& order, TChosen chosen);

  QRadioButton* SCRadioButton1;
  QRadioButton* SCRadioButton2;
  QRadioButton* SCRadioButton3;
  QRadioButton* RadioOther;
  TClickLabel* LabelAAC;
  TClickLabel* Label1;
  TClickLabel* Label2;
  TClickLabel* LabelOther;
  QPushButton* sbMakeOther;
  std::array<QComboBox*, 5> Combos{};  // Combo1 to Combo5
  QPushButton* ByDir;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void Preset(const TFieldOrder& order);
  void RadioOtherClick();
  void Combo2Change();
  void Combo3Change();
  void Combo4Change();
  void Combo5Change();
  void sbMakeOtherClick();
  void ByDirClick();

  // Box n (1 to 5).
  QComboBox* Combo(int n) const { return Combos[static_cast<size_t>(n - 1)]; }
  bool Blank(int n) const;
  void SetText(int n, const QString& text);
  void SetBlank(int n);
  // Moves the value of box `from` into box `to` when `to` is blank.
  void MoveIfBlank(int from, int to);

  void Choose(const TFieldOrder& order);

  TFieldOrder order_{};
  TChosen chosen_;
};

}  // namespace ondrill
