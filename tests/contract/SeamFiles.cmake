# SeamFiles.cmake: the two backends keep the layout of Platform.h.
#
# Each section of operations in Platform.h names its file ("---- menus: Menus.cpp").
# Both backends must build a file of that name which defines every operation of
# the section, and no backend file may define a seam operation of another
# section. A backend's other files (the simulated desktop's model, the win32
# constant checks) define no seam operation at all.
#
#   cmake -DROOT=<repository> -P SeamFiles.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(definition_regex "^[A-Za-z][^(=;]*[ *&]([A-Za-z_][A-Za-z_0-9]*)\\(")
set(section_regex "^// -+ [^:]+: ([A-Za-z]+\\.cpp)$")
set(problems "")

# The seam: which file each operation belongs in (a name declared in two
# sections, such as DeleteObject, may live in either file).
file(STRINGS ${ROOT}/platform/Platform.h header)
set(section_file "")
set(section_files "")
set(operations "")
foreach(line IN LISTS header)
  if(line MATCHES "^// -+ ")
    set(section_file "")
    if(line MATCHES "${section_regex}")
      set(section_file ${CMAKE_MATCH_1})
      list(APPEND section_files ${section_file})
    endif()
  elseif(NOT section_file STREQUAL "" AND NOT line MATCHES "^(inline|constexpr|using|struct|enum|friend) "
         AND line MATCHES "${definition_regex}")
    set(name ${CMAKE_MATCH_1})  # the last MATCHES sets it
    list(APPEND operations ${name})
    list(APPEND files_of_${name} ${section_file})
    list(APPEND operations_of_${section_file} ${name})
  endif()
endforeach()
list(REMOVE_DUPLICATES operations)
if(NOT section_files)
  message(FATAL_ERROR "Platform.h names no file for any section")
endif()

foreach(backend sim win32)
  set(dir ${ROOT}/platform/${backend})
  file(STRINGS ${dir}/CMakeLists.txt list_lines REGEX "^  [A-Za-z]+\\.cpp$")
  set(built "")
  foreach(l IN LISTS list_lines)
    string(STRIP "${l}" l)
    list(APPEND built ${l})
  endforeach()

  foreach(f IN LISTS section_files)
    if(NOT f IN_LIST built)
      string(APPEND problems "\n  ${backend}: ${f} is not built")
    endif()
  endforeach()

  foreach(f IN LISTS built)
    file(STRINGS ${dir}/${f} lines)
    set(defined "")
    foreach(line IN LISTS lines)
      if(line MATCHES "${definition_regex}")
        set(name ${CMAKE_MATCH_1})
        if(name IN_LIST operations)
          list(APPEND defined ${name})
          if(NOT f IN_LIST files_of_${name})
            string(APPEND problems "\n  ${backend}/${f} defines ${name}, which belongs in ${files_of_${name}}")
          endif()
        endif()
      endif()
    endforeach()
    foreach(name IN LISTS operations_of_${f})
      if(NOT name IN_LIST defined)
        string(APPEND problems "\n  ${backend}/${f} does not define ${name}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "The backends do not follow the sections of Platform.h:${problems}")
endif()
list(LENGTH operations n)
list(LENGTH section_files m)
message(STATUS "${n} operations in ${m} files, in both backends")
