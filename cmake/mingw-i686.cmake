# Cross-compiles the 32-bit Windows build, the release, with mingw-w64 (posix
# threads model). This machine cannot run 32-bit programs, so there is no emulator:
# the tree is built and linked, never run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VENNIK_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VENNIK_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VENNIK_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VENNIK_MINGW_PREFIX}-windres)
# The release package strips Vennik.exe with the target's own strip.
find_program(CMAKE_STRIP NAMES ${VENNIK_MINGW_PREFIX}-strip REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VENNIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
