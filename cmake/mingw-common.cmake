# Shared part of the MinGW-w64 toolchain files; ONDRILL_MINGW_PREFIX names the target.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ONDRILL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ONDRILL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ONDRILL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ONDRILL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe each: no MinGW runtime DLLs to ship or to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under Wine (ONDRILL_WINE_NAMES: its loader for this target), which
# reaches the host's files through drive Z:.
find_program(ONDRILL_WINE NAMES ${ONDRILL_WINE_NAMES} PATHS /usr/lib/wine)
if(ONDRILL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ONDRILL_WINE})
endif()
set(ONDRILL_HOST_DRIVE "Z:")
