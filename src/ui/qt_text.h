#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ondrill {

// The program's texts are 8-bit texts in the system code page.
inline QString ToQString(std::string_view text) {
  return QString::fromLocal8Bit(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}
inline std::string ToText(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace ondrill
