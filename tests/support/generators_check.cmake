# The content generators are the source of the level map and the item catalogue: running them
# must give the shipped files byte for byte, so a hand edit of a file or a generator change
# left unrun fails here.
# -DPYTHON=python3 -DTOOLS=tools folder -DASSETS=assets folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(pair "make_levelmap.py;levelmap.json" "make_items.py;items.json")
  list(GET pair 0 script)
  list(GET pair 1 asset)
  execute_process(COMMAND ${PYTHON} ${TOOLS}/${script} ${WORK}/${asset} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (${rc}): ${err}")
  endif()
  file(SHA256 ${WORK}/${asset} made)
  file(SHA256 ${ASSETS}/${asset} shipped)
  if(NOT made STREQUAL shipped)
    message(FATAL_ERROR "assets/${asset} is not what tools/${script} writes: run the generator and commit its output")
  endif()
endforeach()
