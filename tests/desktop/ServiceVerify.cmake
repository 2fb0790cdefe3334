# Checks an installed user service file of zelk-convert --watch: it starts
# the installed zelk-convert with --watch, and systemd-analyze verify finds
# nothing wrong (no error and no word of warning). Without systemd-analyze
# the verification is left out, with a message.
#   include(ServiceVerify.cmake); zelk_verify_service(UNIT CONVERT)
function(zelk_verify_service unit convert)
  if(NOT EXISTS "${unit}")
    message(FATAL_ERROR "not installed: ${unit}")
  endif()
  file(STRINGS "${unit}" exec REGEX "^ExecStart=")
  if(NOT exec STREQUAL "ExecStart=${convert} --watch")
    message(FATAL_ERROR "${unit} starts ${exec}, not ${convert} --watch")
  endif()
  find_program(ANALYZE systemd-analyze)
  if(NOT ANALYZE)
    message(STATUS "systemd-analyze is missing (scripts/setup.sh installs systemd): the unit is not verified")
    return()
  endif()
  # A user manager's check, without one running: its runtime folder is a
  # fresh one, kept short (sockets of other user units are made below it,
  # and a socket path has room for 107 bytes only); the manual page may not
  # be installed yet.
  execute_process(COMMAND mktemp -d /tmp/zelk-verify.XXXXXX
                  OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "no temporary folder for systemd-analyze")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${runtime}
                          "${ANALYZE}" --user verify --man=no "${unit}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(REMOVE_RECURSE "${runtime}")
  # The machine's own user units may draw words of their own (a socket
  # another package installs); only what is said of this unit counts.
  get_filename_component(name "${unit}" NAME_WE)
  string(REGEX MATCHALL "[^\n]*${name}[^\n]*" ours "${out}")
  if(NOT result EQUAL 0 OR ours)
    message(FATAL_ERROR "systemd-analyze verify ${unit}: ${result}\n${out}")
  endif()
endfunction()
