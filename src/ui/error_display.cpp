#include "ui/error_display.h"

#include <QMessageBox>

#include "ui/qt_text.h"

namespace ondrill {
namespace {

TErrorSink& Sink() {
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

void SetErrorSink(TErrorSink sink) {
  Sink() = std::move(sink);
}

}  // namespace ondrill
