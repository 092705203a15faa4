# Cross-compiles the 64-bit Windows build with mingw-w64 (posix threads model).
# The Windows test programs of this tree run under Wine through the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VENNIK_MINGW_PREFIX x86_64-w64-mingw32)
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

# scripts/wine-run starts a program under Wine in the test prefix on the test
# display; plain wine stands in while the script is not there yet.
get_filename_component(_vennik_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(EXISTS ${_vennik_root}/scripts/wine-run)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${_vennik_root}/scripts/wine-run)
else()
  find_program(VENNIK_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/bin NO_CMAKE_FIND_ROOT_PATH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VENNIK_WINE})
endif()
