#pragma once

namespace ondrill {

// Which character separates path parts. The pure path helpers take it as a
// parameter so that both styles can be exercised on every host.
enum class PathStyle { Backslash, Slash };

#ifdef _WIN32
inline constexpr PathStyle kHostPathStyle = PathStyle::Backslash;
#else
inline constexpr PathStyle kHostPathStyle = PathStyle::Slash;
#endif

constexpr char SeparatorOf(PathStyle style) {
  return style == PathStyle::Backslash ? '\\' : '/';
}
inline constexpr char kHostSeparator = SeparatorOf(kHostPathStyle);

}  // namespace ondrill
