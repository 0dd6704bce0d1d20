#pragma once

#include <functional>
#include <string>

class QWidget;

namespace ondrill {

inline constexpr const char* kErrorTitle = "Ondrill";

// The application's error display: a message box titled "Ondrill".
void ShowError(QWidget* parent, const std::string& message);

// What a run wants the user to know: a message box with the information
// icon, titled "Ondrill".
void ShowNotice(QWidget* parent, const std::string& message);

// Tests take the messages instead of a modal box; an empty sink restores the box.
using TErrorSink = std::function<void(const std::string&)>;
void SetErrorSink(TErrorSink sink);
void SetNoticeSink(TErrorSink sink);

}  // namespace ondrill
