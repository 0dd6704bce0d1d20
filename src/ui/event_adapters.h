#pragma once

#include <QLabel>
#include <functional>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace ondrill {

using THandler = std::function<void()>;

// Runs an event handler; an error it raises is shown by the error display
// and the window carries on.
void RunHandler(QWidget* parent, const THandler& handler);

// The event semantics the window rules rely on. Showing, hiding, enabling
// and text changes raise none of these.

// Raised only when the radio button becomes checked, by the user or by code.
void OnRadioClick(QRadioButton* radio, THandler handler);
// Raised on every change of the box's state, by the user or by code.
void OnCheckBoxClick(QCheckBox* box, THandler handler);
// Raised only for the user's own changes: choosing an item, or each keystroke.
void OnComboChange(QComboBox* box, THandler handler);
// The item's check mark is left to the handler.
void OnMenuClick(QAction* action, QWidget* window, THandler handler);
void OnButtonClick(QAbstractButton* button, THandler handler);

// A label that raises a click when the mouse is released over it.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

void OnLabelClick(TClickLabel* label, THandler handler);

}  // namespace ondrill
