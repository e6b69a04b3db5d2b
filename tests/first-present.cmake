# The game in a window (SDL's offscreen one, its sound in SDL's disk file) from a fresh data
# folder: --first-present says "first present WxH" once and --seconds 0 closes the game right
# after that frame; the data folder it leaves opens clean; and the sound, which starts only
# after the first frame, does start.
#   cmake -DGAME=riddlestage -DCONTENT=content -DWORK=folder -P first-present.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(data "${WORK}/data")
# The GL driver keeps allocations past its unloading (as the window tests say); the leak
# check is for the game's own memory, which the headless runs below keep to.
set(window_env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0")

function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${what}: exited with ${rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Closed right after its first frame.
run("the first frame" ${CMAKE_COMMAND} -E env ${window_env} SDL_DISKAUDIOFILE=${WORK}/first.raw
    ${GAME} --content ${CONTENT} --data ${data} --fresh-data --seconds 0 --first-present)
string(REGEX MATCHALL "first present [0-9]+x[0-9]+\n" said "${out}")
list(LENGTH said times)
if(NOT times EQUAL 1)
  message(FATAL_ERROR "\"first present WxH\" said ${times} times, not once:\n${out}")
endif()

# What it left is the game's own: no store is reported damaged or unusable, events read.
run("a run on what the first one left" ${GAME} --headless --content ${CONTENT} --data ${data} --seconds 1)
if("${out}${err}" MATCHES "Settings file|analytics outbox|permission store|\\[error\\]")
  message(FATAL_ERROR "the data folder left by a game closed after its first frame is not sound:\n${out}${err}")
endif()
run("the events it kept" ${GAME} events --data ${data})

# The sound starts after the first frame: two seconds of the game are heard.
run("two seconds in the window" ${CMAKE_COMMAND} -E env ${window_env} SDL_DISKAUDIOFILE=${WORK}/sound.raw
    ${GAME} --content ${CONTENT} --data ${data} --seconds 2)
file(READ "${WORK}/sound.raw" sound LIMIT 400000 HEX)
if(NOT sound MATCHES "[1-9a-f]")
  message(FATAL_ERROR "the window made no sound in two seconds (${WORK}/sound.raw holds only silence)")
endif()
