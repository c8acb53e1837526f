# Checks that PROGRAM is a file of FORMAT (a regular expression on what
# `file` says) and, for a Windows program, that it needs no DLL beyond
# Windows' own: the C and C++ runtimes of MinGW are linked in.
#   cmake -DPROGRAM=... -DFORMAT=... -DFILE_COMMAND=... [-DWINDOWS=1 -DOBJDUMP=...] -P check_program.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT FILE_COMMAND)
  message(FATAL_ERROR "the command `file` is needed to check ${PROGRAM} (apt-get install file)")
endif()
execute_process(COMMAND ${FILE_COMMAND} -b ${PROGRAM}
  OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT kind MATCHES "^${FORMAT}")
  message(FATAL_ERROR "${PROGRAM}: \"${kind}\", expected \"${FORMAT}\"")
endif()
message(STATUS "${PROGRAM}: ${kind}")

if(WINDOWS)
  set(windows_own KERNEL32.dll msvcrt.dll)
  execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    if(NOT dll IN_LIST windows_own)
      message(FATAL_ERROR "${PROGRAM} needs ${dll}: link it statically")
    endif()
    message(STATUS "  needs ${dll}")
  endforeach()
endif()
