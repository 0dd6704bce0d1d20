/*
 * Shows errors and notices in modal message boxes, unless a sink is set for that kind; then the
 * message goes to the sink alone.
 */
#include "ui/error_display.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace ondrill {
namespace {

TErrorSink& Sink() {
  // Function-local statics give each kind one sink, built on first use.
  static TErrorSink sink;
  return sink;
}

TErrorSink& NoticeSink() {
  static TErrorSink sink;
  return sink;
}

}  // namespace

void ShowError(QWidget* parent, const std::string& message) {
  if (Sink()) {
    Sink()(message);
    return;
  }
  QMessageBox::critical(parent, kErrorTitle, ToQString(message));
}

void ShowNotice(QWidget* parent, const std::string& message) {
  if (NoticeSink()) {
    NoticeSink()(message);
    return;
  }
  // Plain text: a path may hold what looks like markup.
  QMessageBox box(QMessageBox::Information, kErrorTitle, ToQString(message), QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void SetErrorSink(TErrorSink sink) {
  Sink() = std::move(sink);
}

void SetNoticeSink(TErrorSink sink) {
  NoticeSink() = std::move(sink);
}

}  // namespace ondrill
