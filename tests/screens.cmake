# The screens of the shipped game on one screen shape (tests/screens/screens.play), each
# compared with its reference picture in REFERENCE (tools/screenshots/compare_pictures).
# With RS_UPDATE_SCREEN_REFERENCES set in the environment the pictures taken become the
# references instead: scripts/make_screen_references, when a change of a screen is meant.
#   cmake -DGAME=riddlestage -DCOMPARE=compare_pictures -DARGS="--headless|..." -DSHOTS=dir -DREFERENCE=dir -P screens.cmake
string(REPLACE "|" ";" args "${ARGS}")
file(REMOVE_RECURSE ${SHOTS})
execute_process(COMMAND ${GAME} ${args} --screenshots ${SHOTS} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "the screens script exited with ${rc}\n${out}${err}")
endif()
if(DEFINED ENV{RS_UPDATE_SCREEN_REFERENCES})
  file(REMOVE_RECURSE ${REFERENCE})
  file(GLOB shots ${SHOTS}/*.png)
  file(COPY ${shots} DESTINATION ${REFERENCE})
  message(STATUS "new reference pictures in ${REFERENCE}")
  return()
endif()
execute_process(COMMAND ${COMPARE} ${REFERENCE} ${SHOTS} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${out}")
endif()
