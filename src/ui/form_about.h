#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ondrill {

// "About Ondrill": name, version, what the program does and the maker's
// addresses. The memo is shown disabled while the box is open.
class TFormAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFormAbout(QWidget* parent);

  QLabel* Label1;
  QPushButton* SpeedButton1;
  QLabel* Label4;
  QLabel* Label6;
  QLabel* Label2;
  QFrame* Panel1;
  QPlainTextEdit* Memo1;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ondrill
