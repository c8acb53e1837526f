# The wine that the end-to-end runs of a Windows build go through, as a CTest
# fixture. ACTION=start checks that the programs are there, starts a wine
# server that stays up between the runs, and makes wine create the prefix
# (the first start takes seconds) and run cmd once. ACTION=stop ends the
# server and every wine process of the prefix. WINEPREFIX and WINEDEBUG come
# from the test's environment.
#   cmake -DACTION=start|stop -DLAUNCHER=/usr/lib/wine/wine64 -DPROGRAM_DIR=... -DLOG_DIR=...
#         -P wine_session.cmake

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

file(GLOB programs "${PROGRAM_DIR}/*.exe")
if(NOT programs)
  message(FATAL_ERROR "no programs in ${PROGRAM_DIR}: build them first "
                      "(cmake --workflow --preset windows-x64)")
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
