# 64-bit Windows programs (g++-mingw-w64-x86-64-posix): the same code, for
# testing under Wine on hosts whose kernel cannot run 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ONDRILL_MINGW_PREFIX x86_64-w64-mingw32)
set(ONDRILL_WINE_NAMES wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
