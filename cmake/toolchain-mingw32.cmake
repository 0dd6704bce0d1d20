# 32-bit Windows programs with Debian's MinGW-w64 (g++-mingw-w64-i686-posix).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ONDRILL_MINGW_PREFIX i686-w64-mingw32)
set(ONDRILL_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
