# The way in, as a script sees it: with no input the splash and the loader run by themselves and
# the menu is up within 600 frames; --dev skips the splash's wait; the old title screen is a
# developer's scene now.
# -DEXE=path/to/fletchwar -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${EXE} --headless --frames 600 --data-dir ${WORK}/data --screenshot ${WORK}/menu.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless run to the menu exited ${rc}: ${err}")
endif()
if(NOT err MATCHES "Menu ready [0-9]+ ms after start")
  message(FATAL_ERROR "600 frames with no input did not reach the menu: ${err}")
endif()
file(SIZE ${WORK}/menu.png size)
if(size LESS 20000)
  message(FATAL_ERROR "the menu screenshot is ${size} bytes: blank?")
endif()

execute_process(COMMAND ${EXE} --headless --frames 300 --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "Menu ready")
  message(FATAL_ERROR "300 frames (5 s) should still show the splash: exit ${rc}: ${err}")
endif()

execute_process(COMMAND ${EXE} --headless --dev --frames 12 --data-dir ${WORK}/data RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "Menu ready")
  message(FATAL_ERROR "--dev did not skip the splash's wait: exit ${rc}: ${err}")
endif()

execute_process(COMMAND ${EXE} --headless --scene title --frames 2 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "the title scene without --dev exited ${rc}, not 2")
endif()

# A scenes.json that does not read stops the game with the file and the path of the problem.
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(WRITE ${WORK}/assets/scenes.json "{\"splash\": {\"seconds\": 8}, \"loader\": {\"tips\": [\"one\"]}}")
execute_process(COMMAND ${EXE} --headless --frames 2 --data-dir ${WORK}/data --assets ${WORK}/assets
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "scenes.json: /loader/tips: expected 2 to 64 tips")
  message(FATAL_ERROR "a bad scenes.json was not refused: exit ${rc}: ${err}")
endif()
