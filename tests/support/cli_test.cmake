# Runs the fletchwar program the way a player or a script would and checks what it leaves.
# -DEXE=path/to/fletchwar -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${EXE} --no-such-flag RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unknown flag exited ${rc}, not 2")
endif()
if(NOT err MATCHES "Usage: fletchwar")
  message(FATAL_ERROR "an unknown flag did not print the usage: ${err}")
endif()

execute_process(COMMAND ${EXE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--screenshot FILE")
  message(FATAL_ERROR "--help exited ${rc}: ${out}")
endif()

execute_process(COMMAND ${EXE} --headless --frames 120 --data-dir ${WORK}/data --screenshot ${WORK}/out.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless screenshot run exited ${rc}: ${err}")
endif()
if(NOT EXISTS ${WORK}/data/prefs.db)
  message(FATAL_ERROR "no prefs.db in the data folder")
endif()
file(SIZE ${WORK}/out.png size)
# A blank frame compresses to a few hundred bytes; the title scene is far larger.
if(size LESS 5000)
  message(FATAL_ERROR "the screenshot is ${size} bytes: blank?")
endif()
file(READ ${WORK}/data/prefs.db header LIMIT 20 HEX)
# Bytes 18 and 19 of a SQLite file are 2 in WAL mode.
string(SUBSTRING "${header}" 36 4 mode)
if(NOT mode STREQUAL "0202")
  message(FATAL_ERROR "prefs.db is not in WAL mode (header bytes ${mode})")
endif()

# The developer gallery needs --dev; with it, a frame of every widget and effect.
execute_process(COMMAND ${EXE} --headless --scene gallery --frames 2 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "the gallery without --dev exited ${rc}, not 2")
endif()
execute_process(COMMAND ${EXE} --dev --headless --scene gallery --frames 90 --data-dir ${WORK}/data
                        --screenshot ${WORK}/gallery.png RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gallery run exited ${rc}: ${err}")
endif()
file(SIZE ${WORK}/gallery.png size)
if(size LESS 20000)
  message(FATAL_ERROR "the gallery screenshot is ${size} bytes: blank?")
endif()

# The world backgrounds and the menu preview are developer scenes too; each draws a full picture.
foreach(scene backgrounds menu-preview)
  execute_process(COMMAND ${EXE} --headless --scene ${scene} --frames 2 --data-dir ${WORK}/data
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "the ${scene} scene without --dev exited ${rc}, not 2")
  endif()
  execute_process(COMMAND ${EXE} --dev --headless --scene ${scene} --world 3 --frames 60 --data-dir ${WORK}/data
                          --screenshot ${WORK}/${scene}.png RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${scene} run exited ${rc}: ${err}")
  endif()
  file(SIZE ${WORK}/${scene}.png size)
  if(size LESS 20000)
    message(FATAL_ERROR "the ${scene} screenshot is ${size} bytes: blank?")
  endif()
endforeach()

# The game's own flags are checked like the engine's: a clear error and status 2.
foreach(value abc 99999999999 -1)
  execute_process(COMMAND ${EXE} --headless --frames 1 --data-dir ${WORK}/data --ai-level ${value}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "--ai-level ${value} exited ${rc}, not 2")
  endif()
  if(NOT err MATCHES "--ai-level needs a whole number from 0 to 1000, not '${value}'")
    message(FATAL_ERROR "--ai-level ${value} did not say why: ${err}")
  endif()
endforeach()

# A campaign level by its number: bad numbers are refused with status 2; a headless autoplay
# run plays the level to its end, prints the result line and stops by itself.
foreach(bad "abc" "20" "-1" "2500" "7x")
  execute_process(COMMAND ${EXE} --headless --level ${bad} --data-dir ${WORK}/data
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "is not a campaign level")
    message(FATAL_ERROR "--level ${bad} exited ${rc}, not 2: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${EXE} --headless --scene practice --level 3 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "goes with the campaign")
  message(FATAL_ERROR "--level with the practice scene exited ${rc}, not 2: ${err}")
endif()
execute_process(COMMAND ${EXE} --headless --level 0 --autoplay --ai-level 300 --seed 3 --data-dir ${WORK}/campaign
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "campaign level=0 result=(win|loss) stars=[0-3] kills=[0-9]+ time=[0-9.]+s coins=[0-9]+ diamonds=[0-9]+")
  message(FATAL_ERROR "the autoplay level exited ${rc} without a result line: ${out}${err}")
endif()

# Survival and the duel from the command line: --trial and --world are checked (status 2); a
# headless autoplay run plays the match to its end, prints one result line and stops by itself.
foreach(args "--scene;practice;--trial" "--scene;gameplay-2players;--trial" "--scene;gameplay-2players;--world;77"
             "--scene;gameplay-2players;--world;x" "--scene;gameplay-survival;--trial=1")
  execute_process(COMMAND ${EXE} --headless ${args} --data-dir ${WORK}/data
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "${args} exited ${rc}, not 2, or said nothing: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${EXE} --headless --scene gameplay-survival --autoplay --ai-level 300 --seed 3
                        --data-dir ${WORK}/survival
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "survival level=0 trial=0 result=(win|loss) points=[0-9]+ target=125 kills=[0-9]+")
  message(FATAL_ERROR "the autoplay survival match exited ${rc} without a result line: ${out}${err}")
endif()
execute_process(COMMAND ${EXE} --headless --scene gameplay-survival --trial --autoplay --ai-level 300 --seed 3
                        --frames 90 --data-dir ${WORK}/trial --screenshot ${WORK}/trial.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the free trial run exited ${rc}: ${err}")
endif()
execute_process(COMMAND ${EXE} --headless --scene gameplay-2players --autoplay --seed 3 --data-dir ${WORK}/duel
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "duel result=" lines "${out}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1
   OR NOT out MATCHES "duel result=(left|right|draw) winSide=[012] left kills=[0-9]+ headshots=[0-9]+ right kills=[0-9]+ headshots=[0-9]+ time=60")
  message(FATAL_ERROR "the autoplay duel exited ${rc} without one result line: ${out}${err}")
endif()
