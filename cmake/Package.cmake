# The release: Vennik-<version>-win32.zip (the i686 tree) or -win64.zip (the
# x86_64 tree), made by `cmake --build <tree> --target package`. It holds the
# stripped Vennik.exe, ReadMe.txt, its Japanese version お読みください.txt and
# Vennik.ini.sample, all at the top. The version comes from project(VERSION)
# alone: the file names, both read-mes and the version resource
# (resources/windows) all take it from there.

# Windows users read these in Notepad: CRLF line ends. All start with a
# byte-order mark (in the templates themselves) so that every Notepad reads
# their Japanese as UTF-8.
set(_release ${PROJECT_SOURCE_DIR}/resources/release)
configure_file(${_release}/ReadMe.txt.in ${PROJECT_BINARY_DIR}/release/ReadMe.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${_release}/ReadMe.ja.txt.in ${PROJECT_BINARY_DIR}/release/お読みください.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${_release}/Vennik.ini.sample ${PROJECT_BINARY_DIR}/release/Vennik.ini.sample COPYONLY)
# COPYONLY keeps the bytes; the line ends are made here.
file(READ ${PROJECT_BINARY_DIR}/release/Vennik.ini.sample _sample)
string(REPLACE "\r\n" "\n" _sample "${_sample}")
string(REPLACE "\n" "\r\n" _sample "${_sample}")
file(WRITE ${PROJECT_BINARY_DIR}/release/Vennik.ini.sample "${_sample}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_release}/Vennik.ini.sample)

install(TARGETS Vennik RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/release/ReadMe.txt ${PROJECT_BINARY_DIR}/release/お読みください.txt
              ${PROJECT_BINARY_DIR}/release/Vennik.ini.sample
        DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_bits win64)
else()
  set(_bits win32)
endif()
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Vennik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(VENNIK_PACKAGE_FILE_NAME Vennik-${PROJECT_VERSION}-${_bits})
set(CPACK_PACKAGE_FILE_NAME ${VENNIK_PACKAGE_FILE_NAME})
# The files at the top of the zip, not in a folder named after it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Without its symbols the exe is half the size; CPack strips with CMAKE_STRIP,
# which the toolchain files name.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
include(CPack)
