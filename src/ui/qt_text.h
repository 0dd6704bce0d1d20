#pragma once

#include <QString>
#include <string>

namespace ondrill {

// The program's texts are 8-bit texts in the system code page.
inline QString ToQString(const std::string& text) {
  return QString::fromLocal8Bit(text);
}
inline std::string ToText(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace ondrill
