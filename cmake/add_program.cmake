# add_program(name source...) adds one of the console programs: its target,
# linked with the platform layer, its install rule into bin/, and its name on
# the global property konsola_programs, the list that the cross-build checks and the
# test suites read.
#
# A tree whose end-to-end tests run another tree's programs (E2E_PROGRAM_DIR,
# see tests/CMakeLists.txt) builds and installs its own copies only on
# request: nothing it runs or installs by default is one of them.

set(tests_run_own_programs TRUE)
if(BUILD_TESTING AND DEFINED E2E_PROGRAM_DIR)
  get_filename_component(program_dir "${E2E_PROGRAM_DIR}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  if(NOT program_dir STREQUAL CMAKE_RUNTIME_OUTPUT_DIRECTORY)
    set(tests_run_own_programs FALSE)
  endif()
endif()

function(add_program name)
  set(on_request "")
  if(NOT tests_run_own_programs)
    set(on_request EXCLUDE_FROM_ALL)
  endif()
  add_executable(${name} ${on_request} ${ARGN})
  target_link_libraries(${name} PRIVATE platform)
  install(TARGETS ${name} RUNTIME DESTINATION bin ${on_request})
  set_property(GLOBAL APPEND PROPERTY konsola_programs ${name})
endfunction()
