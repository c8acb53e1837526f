# A cross build's tests: its programs cannot run here, so check_program.cmake
# reads each one's headers to check that it is the kind of file its platform
# runs on its own. The host test suite runs them, through a launcher (presets
# windows-x64-wine and linux-x86-qemu).

if(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(program_format pe32)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(program_format pe32+)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(program_format elf32-i386)
else()
  return()
endif()

# The programs, as add_program (cmake/add_program.cmake) lists them.
get_property(programs GLOBAL PROPERTY konsola_programs)
foreach(program IN LISTS programs)
  add_test(NAME file_format.${program}
    COMMAND ${CMAKE_COMMAND}
      "-DPROGRAM=$<TARGET_FILE:${program}>" "-DFORMAT=${program_format}"
      -P "${CMAKE_CURRENT_LIST_DIR}/check_program.cmake")
endforeach()
