# A practice round recorded and watched again from the command line, the same round made to go
# otherwise, and replay files that must be refused: cut short, damaged, of another version, or
# with --scene.
# -DEXE=path/to/fletchwar -DWORK=scratch folder -DCORPUS=tests/fuzz/corpus/replay
# -DTAMPER=path/to/fw_replay_tamper
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${EXE} --headless --scene practice --autoplay --round 5 --seed 4 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded round exited ${rc}: ${err}")
endif()
file(GLOB kept ${WORK}/data/replays/*.fwreplay)
list(LENGTH kept count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the round left ${count} replays in the data folder, not 1: ${err}")
endif()
list(GET kept 0 replay)

# Watched headless from another seed: the same fight, to the last bit.
execute_process(COMMAND ${EXE} --headless --replay ${replay} --seed 99 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "replay scene=practice frames=([0-9]+) of ([0-9]+) .* same")
  message(FATAL_ERROR "the replay exited ${rc} and printed: ${out}\n${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the replay stopped at frame ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}")
endif()

# The same round started from another random state: a well-formed file whose fight goes
# otherwise. It is played to its end, says so, and the program fails.
execute_process(COMMAND ${TAMPER} ${replay} ${WORK}/otherwise.fwreplay RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay could not be changed: ${err}")
endif()
execute_process(COMMAND ${EXE} --headless --replay ${WORK}/otherwise.fwreplay --seed 99 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "replay scene=practice frames=[0-9]+ of [0-9]+ .* different"
   OR NOT err MATCHES "the fight went otherwise than recorded")
  message(FATAL_ERROR "the changed replay exited ${rc} and printed: ${out}\n${err}")
endif()

# The other match scenes record themselves too: a survival rung and a duel, played by the
# computer, replay to the same end.
foreach(scene gameplay-survival gameplay-2players)
  execute_process(COMMAND ${EXE} --headless --scene ${scene} --autoplay --ai-level 300 --seed 5
                          --data-dir ${WORK}/${scene}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB kept ${WORK}/${scene}/replays/*.fwreplay)
  if(NOT rc EQUAL 0 OR NOT kept)
    message(FATAL_ERROR "${scene} exited ${rc} and kept no replay: ${out}\n${err}")
  endif()
  execute_process(COMMAND ${EXE} --headless --replay ${kept} --data-dir ${WORK}/${scene}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "replay scene=${scene} .* same")
    message(FATAL_ERROR "the ${scene} replay exited ${rc} and printed: ${out}\n${err}")
  endif()
endforeach()

# Refused files: a clear sentence, a failing status, no fight played.
foreach(case "cut_in_the_middle;cut short" "one_byte_changed;damaged" "trailing_bytes;damaged"
             "not_a_replay;not a Fletch War replay" "other_version;recorded with Fletch War 9")
  list(GET case 0 file)
  list(GET case 1 words)
  execute_process(COMMAND ${EXE} --headless --replay ${CORPUS}/${file} --data-dir ${WORK}/data
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "${words}" OR out MATCHES "replay scene=")
    message(FATAL_ERROR "${file} was not refused as ${words}: status ${rc}\n${out}\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${EXE} --headless --replay ${WORK}/no_such.fwreplay --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "no_such.fwreplay")
  message(FATAL_ERROR "a missing replay exited ${rc}: ${err}")
endif()

execute_process(COMMAND ${EXE} --headless --replay ${replay} --scene practice --data-dir ${WORK}/data
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "goes without --scene")
  message(FATAL_ERROR "--replay with --scene exited ${rc}: ${err}")
endif()
