/*
 * Connects Qt widget signals to parameterless handlers, each run through RunHandler, which catches
 * any exception and shows it against the widget's window. Each adapter picks the signal that
 * counts as the event: radio buttons only on becoming checked, combo boxes only on the user's
 * choices or keystrokes. TClickLabel turns a left press and release inside itself into a clicked
 * signal.
 */
#include "ui/event_adapters.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <exception>

#include "ui/error_display.h"

namespace ondrill {

void RunHandler(QWidget* parent, const THandler& handler) {
  // Nothing may leave a handler through Qt's event dispatch.
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(parent, error.what());
  } catch (...) {
    ShowError(parent, "Unknown error");
  }
}

void OnRadioClick(QRadioButton* radio, THandler handler) {
  QObject::connect(radio, &QRadioButton::toggled, radio, [radio, handler](bool checked) {
    // In an exclusive group, toggled fires for both the button turning off and the one turning on,
    // so filtering on checked runs the handler once per change of choice.
    if (checked) RunHandler(radio->window(), handler);
  });
}

void OnCheckBoxClick(QCheckBox* box, THandler handler) {
  QObject::connect(box, &QCheckBox::toggled, box,
                   [box, handler](bool) { RunHandler(box->window(), handler); });
}

void OnComboChange(QComboBox* box, THandler handler) {
  // activated, unlike currentIndexChanged, is not emitted when code sets the index.
  QObject::connect(box, &QComboBox::activated, box,
                   [box, handler](int) { RunHandler(box->window(), handler); });
  // Only editable combos have a line edit; textEdited ignores setText from code.
  if (QLineEdit* edit = box->lineEdit()) {
    QObject::connect(edit, &QLineEdit::textEdited, box,
                     [box, handler](const QString&) { RunHandler(box->window(), handler); });
  }
}

void OnMenuClick(QAction* action, QWidget* window, THandler handler) {
  QObject::connect(action, &QAction::triggered, action, [action, window, handler] {
    // Qt has already toggled a checkable item; put the mark back for the handler.
    if (action->isCheckable()) action->setChecked(!action->isChecked());
    RunHandler(window, handler);
  });
}

void OnButtonClick(QAbstractButton* button, THandler handler) {
  QObject::connect(button, &QAbstractButton::clicked, button,
                   [button, handler] { RunHandler(button->window(), handler); });
}

void TClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the label, or one whose press began elsewhere, is no click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, so the handler sees the label's release fully handled.
  if (click) emit clicked();
}

void OnLabelClick(TClickLabel* label, THandler handler) {
  QObject::connect(label, &TClickLabel::clicked, label,
                   [label, handler] { RunHandler(label->window(), handler); });
}

}  // namespace ondrill
