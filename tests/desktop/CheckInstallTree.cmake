# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a stage folder and checks that the menu entry's
# program and icon are where the entry says, and that AppStream accepts the
# tree as a whole (the component, its launchable desktop file and its icon).
foreach(var BUILD_DIR STAGE APP_ID APPSTREAMCLI)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}/usr
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(desktop ${STAGE}/usr/share/applications/${APP_ID}.desktop)
if(NOT EXISTS ${desktop})
  message(FATAL_ERROR "no desktop entry at ${desktop}")
endif()
file(STRINGS ${desktop} exec_line REGEX "^Exec=")
file(STRINGS ${desktop} icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")

set(expected
  ${STAGE}/usr/bin/${exec}
  ${STAGE}/usr/share/icons/hicolor/scalable/apps/${icon}.svg
  ${STAGE}/usr/share/metainfo/${APP_ID}.metainfo.xml)
foreach(path ${expected})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "missing in the install tree: ${path}")
  endif()
endforeach()

# The class overview: its menu entry starts a program that is installed,
# and its manual pages are there in both languages.
set(pregled ${STAGE}/usr/share/applications/${APP_ID}.Pregled.desktop)
if(NOT EXISTS ${pregled})
  message(FATAL_ERROR "no desktop entry at ${pregled}")
endif()
file(STRINGS ${pregled} pregled_exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" pregled_exec "${pregled_exec}")
foreach(path ${STAGE}/usr/bin/${pregled_exec}
             ${STAGE}/usr/share/doc/kvizomat/kvizomat.conf.example
             ${STAGE}/usr/share/doc/kvizomat/drop-folder.sh
             ${STAGE}/usr/share/man/man1/kvizomat-pregled.1.gz
             ${STAGE}/usr/share/man/sl/man1/kvizomat-pregled.1.gz)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "missing in the install tree: ${path}")
  endif()
endforeach()

execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${STAGE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate-tree failed:\n${out}")
endif()
message(STATUS "install tree ok: ${exec}, ${icon}")
