# The wine that the end-to-end runs of a Windows build go through, as a CTest
# fixture. ACTION=start checks that the programs are there and that the
# launcher's words before the loader (setarch -R) work, starts a wine
# server that stays up between the runs, and makes wine create the prefix
# (the first start takes seconds) and run cmd once. ACTION=stop ends the
# server and every wine process of the prefix. WINEPREFIX and WINEDEBUG come
# from the test's environment.
#   cmake -DACTION=start|stop -DLAUNCHER=/usr/lib/wine/wine64 -DPROGRAM_DIR=...
#         -DPROGRAMS=quorlen,pelmora,... -DLOG_DIR=... -P wine_session.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ENV{WINEPREFIX})
  message(FATAL_ERROR "WINEPREFIX is not set: give it in E2E_ENVIRONMENT")
endif()

# The launcher may be a command line: the wine loader is its last word.
separate_arguments(launcher UNIX_COMMAND "${LAUNCHER}")
list(GET launcher -1 loader)
get_filename_component(launcher_dir "${loader}" DIRECTORY)
find_program(WINESERVER wineserver HINTS "${launcher_dir}")
if(NOT WINESERVER)
  message(FATAL_ERROR "no wineserver beside ${LAUNCHER} nor on the PATH")
endif()

if(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  return()
endif()

string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  if(NOT EXISTS "${PROGRAM_DIR}/${program}.exe")
    message(FATAL_ERROR "no ${program}.exe in ${PROGRAM_DIR}: build the programs first "
                        "(cmake --workflow --preset windows-x64)")
  endif()
endforeach()

# What comes before the loader (setarch x86_64 -R) has to work by itself.
# setarch -R turns address randomisation off with personality(), which a
# container's security profile may refuse.
set(wrapper ${launcher})
list(POP_BACK wrapper)
if(wrapper)
  string(JOIN " " wrapper_line ${wrapper} true)
  execute_process(COMMAND ${wrapper} true INPUT_FILE /dev/null
    OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    set(why "")
    list(GET wrapper 0 first)
    get_filename_component(first "${first}" NAME)
    if(first STREQUAL "setarch")
      set(why "setarch cannot start programs with address randomisation off here. "
              "Where a container's security profile forbids personality(), setarch -R is "
              "refused: allow personality() (for Docker, --security-opt seccomp=unconfined), "
              "or take setarch out of E2E_LAUNCHER (wine then fails now and then).")
    endif()
    message(FATAL_ERROR "`${wrapper_line}` gave \"${rc}\": ${said}" ${why})
  endif()
endif()

# wine's server and its helper processes outlive the command that starts
# them: their output goes to a file, not to CTest's pipes.
set(log ${LOG_DIR}/wine_start.log)
execute_process(COMMAND ${WINESERVER} -p30
  INPUT_FILE /dev/null OUTPUT_FILE ${LOG_DIR}/wine_server.log ERROR_FILE ${LOG_DIR}/wine_server.log)
# cmd's status 7 coming back shows that wine starts programs and passes
# their exit status on.
execute_process(COMMAND ${launcher} cmd /c exit 7
  INPUT_FILE /dev/null OUTPUT_FILE ${log} ERROR_FILE ${log} RESULT_VARIABLE rc TIMEOUT 180)
if(NOT rc EQUAL 7)
  file(READ ${log} said)
  message(FATAL_ERROR "wine cannot start programs: ${LAUNCHER} cmd /c exit 7 gave \"${rc}\"\n${said}")
endif()
