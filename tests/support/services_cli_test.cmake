# Runs fletchwar headless and checks the files of the outside services in its data folder.
# -DEXE=path/to/fletchwar -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data ${WORK}/offline)

execute_process(COMMAND ${EXE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT out MATCHES "--offline")
  message(FATAL_ERROR "--help does not list --offline: ${out}")
endif()

# A first run writes the default settings and starts the analytics file. The app-open event waits
# for the analytics check, which answers from a worker thread: a headless run does not wait real
# time, so it runs long enough for that answer even on a loaded machine.
execute_process(COMMAND ${EXE} --headless --frames 6000 --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run exited ${rc}: ${err}")
endif()
file(READ ${WORK}/data/services.json settings)
if(NOT settings MATCHES "\"fillRate\"" OR NOT settings MATCHES "\"storePageUrl\"")
  message(FATAL_ERROR "services.json does not hold the defaults: ${settings}")
endif()
# The ad network's own records come from its worker thread, so they may be written before or
# after the game's first event: look for the app-open line among the first few.
file(STRINGS ${WORK}/data/analytics.jsonl lines)
set(found "")
foreach(line IN LISTS lines)
  if(line MATCHES "^{\"ts\":\"[0-9T:.-]+Z\",\"run\":\"[0-9a-f]+\",\"seq\":[1-9][0-9]*,\"source\":\"analytics\",\"event\":\"app_open\",\"params\":\\[\\]}$")
    set(found "${line}")
    break()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "no app-open event in the analytics lines: ${lines}")
endif()

# --offline: with loads that answer at once, every one of them fails. A headless run does not
# wait for real time, so it runs long enough for the sandbox to answer.
string(REPLACE "\"loadDelay\": 0.5" "\"loadDelay\": 0.0" fast "${settings}")
string(REPLACE "\"loadDelay\": 1.0" "\"loadDelay\": 0.0" fast "${fast}")
string(REPLACE "\"loadDelay\": 1.5" "\"loadDelay\": 0.0" fast "${fast}")
file(WRITE ${WORK}/offline/services.json "${fast}")
execute_process(COMMAND ${EXE} --headless --offline --frames 20000 --data-dir ${WORK}/offline
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the offline run exited ${rc}: ${err}")
endif()
foreach(unit fw-reward-high fw-inter-low fw-banner-medium)
  if(NOT err MATCHES "${unit} failed to load: code 2: No internet connection")
    message(FATAL_ERROR "offline, ${unit} did not fail to load: ${err}")
  endif()
endforeach()

# A settings file that does not parse is kept aside and replaced by the defaults.
file(WRITE ${WORK}/data/services.json "{ \"online\": maybe }")
execute_process(COMMAND ${EXE} --headless --frames 5 --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run with a bad services.json exited ${rc}: ${err}")
endif()
file(READ ${WORK}/data/services.json.bad bad)
if(NOT bad STREQUAL "{ \"online\": maybe }")
  message(FATAL_ERROR "services.json.bad does not hold the bad file: ${bad}")
endif()
file(READ ${WORK}/data/services.json again)
if(NOT again STREQUAL settings)
  message(FATAL_ERROR "services.json was not replaced by the defaults")
endif()
if(NOT err MATCHES "services.json is not usable \\(not valid JSON\\); kept as services.json.bad")
  message(FATAL_ERROR "the bad services.json was not reported: ${err}")
endif()
