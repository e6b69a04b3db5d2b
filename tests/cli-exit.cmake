# One wrong command line: the game exits with WANT and says MESSAGE (a regular expression)
# on stderr, before anything starts. ARGS are separated by "|".
#   cmake -DGAME=riddlestage -DARGS="--headless|--safe-area|0,0,2000,10" -DWANT=2 -DMESSAGE=... -P cli-exit.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${GAME} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "${WANT}")
  message(FATAL_ERROR "exited with ${rc}, not ${WANT}\n${out}${err}")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "stderr does not say \"${MESSAGE}\":\n${err}")
endif()
