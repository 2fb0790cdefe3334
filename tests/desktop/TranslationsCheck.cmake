# Runs lupdate over the program's sources into a copy of the translation
# file: the copy must come out the same as the committed file (every text of
# the program is in it, none that is gone), and no message may be unfinished.
#   -DLUPDATE= -DTS=translations/zelk_en.ts -DSOURCES=<list file> -DOPTIONS=<lupdate options> -DOUT=<folder>
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
get_filename_component(name "${TS}" NAME)
set(copy "${OUT}/${name}")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${OPTIONS} "@${SOURCES}" -ts "${copy}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ "${TS}" committed)
file(READ "${copy}" updated)
if(NOT committed STREQUAL updated)
  execute_process(COMMAND diff -u "${TS}" "${copy}" OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "${TS} is not up to date with the program's texts; run\n"
                      "  cmake --build build --target update_translations\n"
                      "and translate what is new:\n${difference}")
endif()
string(REGEX MATCHALL "<translation type=\"[a-z]+\"" unfinished "${updated}")
list(LENGTH unfinished count)
if(count GREATER 0)
  message(FATAL_ERROR "${TS}: ${count} message(s) without a finished English translation")
endif()
string(REGEX MATCHALL "<message>" messages "${updated}")
list(LENGTH messages count)
message(STATUS "${count} messages, every one translated")
