# Plays the seeded practice minute (computer against computer) and compares the digest of the
# fight's final state with the stored one. Physics, aiming, the hit pipeline and the effects all
# feed it, so a change that alters play by accident fails here.
#
# When play is meant to change, update practice_digest.txt in the same commit and say why there.
# -DEXE=path/to/fletchwar -DWORK=scratch folder -DEXPECTED=path/to/practice_digest.txt
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} --headless --scene practice --autoplay --seed 7 --frames 3600 --data-dir ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the practice minute exited ${rc}: ${err}")
endif()
if(NOT out MATCHES "state=([0-9a-f]+)")
  message(FATAL_ERROR "the practice minute printed no digest: ${out}")
endif()
set(got ${CMAKE_MATCH_1})
file(STRINGS ${EXPECTED} lines REGEX "^[0-9a-f]+$")
list(GET lines 0 expected)
if(NOT got STREQUAL expected)
  message(FATAL_ERROR "the seeded practice minute ended in state ${got}, stored ${expected}.\n${out}")
endif()
