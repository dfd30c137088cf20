# Installs the game into a scratch prefix the way a packager would, then runs the installed
# program from there: it must find its data files in the prefix, not in the source tree.
# -DBUILD=build folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
include(GNUInstallDirs)
set(prefix ${WORK}/prefix)
foreach(f ${CMAKE_INSTALL_BINDIR}/fletchwar
          ${CMAKE_INSTALL_DATADIR}/fletchwar/assets/levelmap.json
          ${CMAKE_INSTALL_DATADIR}/fletchwar/assets/items.json
          ${CMAKE_INSTALL_DATADIR}/fletchwar/assets/rig.json
          ${CMAKE_INSTALL_DATADIR}/applications/fletchwar.desktop
          ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/fletchwar.svg)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(READ ${prefix}/${CMAKE_INSTALL_DATADIR}/applications/fletchwar.desktop desktop)
if(NOT desktop MATCHES "Exec=fletchwar" OR NOT desktop MATCHES "Icon=fletchwar")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon:\n${desktop}")
endif()

# Run from a folder outside the source tree, with no hint where the assets are.
set(ENV{FW_ASSETS} "")
execute_process(COMMAND ${prefix}/${CMAKE_INSTALL_BINDIR}/fletchwar --headless --frames 5 --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited ${rc}: ${out}${err}")
endif()
file(REAL_PATH ${prefix}/${CMAKE_INSTALL_DATADIR}/fletchwar/assets expected)
if(NOT "${out}${err}" MATCHES "assets ${expected}")
  message(FATAL_ERROR "the installed game did not read its assets from ${expected}:\n${out}${err}")
endif()
