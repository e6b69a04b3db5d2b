# One case of tests/fixtures/bad-content: `check` prints exactly the lines of the case's
# expected.txt (@ROOT@ standing for the case folder) and exits 1; a headless run of it
# fails with a message, never with a signal. A case holding a file "plays-headless" is
# broken only where it is drawn (pixels behind a valid header) or where a player gets to
# (a stage that cannot be won, a button off the screen), which a one-second headless run
# never reaches: that run may succeed, and still never ends by a signal.
#   cmake -DGAME=riddlestage -DCASE=folder -DDATA=folder -P bad-content.cmake
execute_process(COMMAND ${GAME} check --content ${CASE} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${CASE}/expected.txt want)
string(REPLACE "@ROOT@" "${CASE}" want "${want}")
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "check exited with ${rc}, not 1\n${out}${err}")
endif()
if(NOT out STREQUAL want)
  message(FATAL_ERROR "check printed:\n${out}\nexpected:\n${want}")
endif()
execute_process(COMMAND ${GAME} --headless --content ${CASE} --data ${DATA} --fresh-data --seconds 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the headless run ended by a signal (${rc})\n${out}${err}")
endif()
if(rc STREQUAL "0")
  if(EXISTS ${CASE}/plays-headless)
    return()
  endif()
  message(FATAL_ERROR "the headless run of bad content exited 0\n${out}${err}")
endif()
if("${err}" STREQUAL "")
  message(FATAL_ERROR "the headless run failed without a message")
endif()
