# A scenario of tests/fixtures/stage-kinds: the shipped content with the fixture's files
# laid over it (example levels of every stage kind), checked clean, then played headless
# under the scenario's script (and NAME.args beside it, when there is one).
#   cmake -DGAME=riddlestage -DCONTENT=content -DFIXTURE=folder -DWORK=folder -DSCRIPT=x.play -P stage-kinds.cmake
file(REMOVE_RECURSE ${WORK}/content)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
# Each fixture file replaces the shipped one of its name. Not file(COPY): it skips a file
# whose copy has the same time stamp, as every file of a fresh clone may.
file(GLOB_RECURSE overlay RELATIVE ${FIXTURE}/content ${FIXTURE}/content/*)
foreach(f ${overlay})
  get_filename_component(dir ${WORK}/content/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FIXTURE}/content/${f} ${WORK}/content/${f})
endforeach()
execute_process(COMMAND ${GAME} check --content ${WORK}/content OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "check of the stage kinds' content failed (${rc})\n${out}${err}")
endif()
set(extra)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
if(EXISTS ${dir}/${name}.args)
  file(READ ${dir}/${name}.args extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
endif()
execute_process(COMMAND ${GAME} --headless --content ${WORK}/content --scene Scenes/Home.json --data ${WORK}/data
                        --fresh-data ${extra} --script ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${name} failed (${rc})\n${out}${err}")
endif()
message("${out}${err}")
