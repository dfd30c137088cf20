# The save a player owns, through the program: --export-save and --import-save, the copies kept
# beside prefs.db, and the refusals.
# -DEXE=path/to/fletchwar -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)

# A first run makes the save and today's copy of it.
execute_process(COMMAND ${EXE} --headless --frames 30 --data-dir ${data} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run exited ${rc}: ${err}")
endif()
file(GLOB daily ${data}/prefs.db.daily-*)
list(LENGTH daily count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one daily copy of the save, found: ${daily}")
endif()

execute_process(COMMAND ${EXE} --data-dir ${data} --export-save ${WORK}/save.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "exported [0-9]+ keys of the save to")
  message(FATAL_ERROR "--export-save exited ${rc}: ${out} ${err}")
endif()
file(READ ${WORK}/save.json exported)
foreach(part "\"format\": \"fletchwar-save\"" "\"version\": 1" "\"MyItemInventory\": {\"text\":" "\"UsingBowID\": {\"int\":0}")
  string(FIND "${exported}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the exported save has no ${part}: ${exported}")
  endif()
endforeach()

# Refusals change nothing and make no copy.
string(REPLACE "\"version\": 1" "\"version\": 2" newer "${exported}")
file(WRITE ${WORK}/newer.json "${newer}")
string(REPLACE "\"UsingBowID\": {\"int\":0}" "\"UsingBowID\": {\"int\":77}" tampered "${exported}")
file(WRITE ${WORK}/tampered.json "${tampered}")
foreach(case "newer.json|newer version of the game" "tampered.json|key \"UsingBowID\"" "missing.json|cannot read")
  string(REPLACE "|" ";" pair "${case}")
  list(GET pair 0 name)
  list(GET pair 1 says)
  execute_process(COMMAND ${EXE} --data-dir ${data} --import-save ${WORK}/${name}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "${says}")
    message(FATAL_ERROR "importing ${name} exited ${rc}, expected 1 saying '${says}': ${err}")
  endif()
endforeach()
file(GLOB copies ${data}/prefs.db.before-import-*)
if(copies)
  message(FATAL_ERROR "a refused import left a copy: ${copies}")
endif()

execute_process(COMMAND ${EXE} --data-dir ${data} --export-save ${WORK}/a.json --import-save ${WORK}/save.json
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "both flags at once exited ${rc}, not 2")
endif()

# A good file goes in, the old save is kept beside it, and the save exports the same again.
execute_process(COMMAND ${EXE} --data-dir ${data} --import-save ${WORK}/save.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "the save before it is kept as .*prefs.db.before-import-")
  message(FATAL_ERROR "--import-save exited ${rc}: ${out} ${err}")
endif()
file(GLOB copies ${data}/prefs.db.before-import-*)
list(LENGTH copies count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one copy before the import, found: ${copies}")
endif()
execute_process(COMMAND ${EXE} --data-dir ${data} --export-save ${WORK}/again.json RESULT_VARIABLE rc OUTPUT_QUIET)
file(READ ${WORK}/again.json again)
string(REGEX REPLACE "\"exported\": \"[^\"]*\"" "" a "${exported}")
string(REGEX REPLACE "\"exported\": \"[^\"]*\"" "" b "${again}")
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the save exports otherwise after its own import:\n${a}\n---\n${b}")
endif()
