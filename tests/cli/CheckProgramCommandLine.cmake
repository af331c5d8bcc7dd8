# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program as a user at a terminal would, with no display at all: the
# xcb platform named and no DISPLAY or WAYLAND_DISPLAY. Were the application
# created before the command line is read, Qt would abort for want of a display.
foreach(var PROGRAM VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(no_display env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

function(run_program)
  cmake_parse_arguments(RUN "" "LANG" "ARGS" ${ARGN})
  execute_process(COMMAND ${no_display} LC_ALL=${RUN_LANG} LANGUAGE= ${PROGRAM} ${RUN_ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(fail what)
  message(FATAL_ERROR "${what}\nexit: ${rc}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

# --version and -v: the project version on the first line, exit 0, nothing on stderr.
foreach(option --version -v)
  run_program(LANG C.UTF-8 ARGS ${option})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^kvizomat ${VERSION}\n" OR NOT err STREQUAL "")
    fail("${option}")
  endif()
endforeach()

# --help in Slovenian by default and in English under an English locale; -h too.
run_program(LANG C.UTF-8 ARGS --help)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Uporaba: kvizomat" OR NOT out MATCHES "--version"
   OR NOT err STREQUAL "")
  fail("--help (Slovenian)")
endif()
run_program(LANG en_US.UTF-8 ARGS -h)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Usage: kvizomat" OR NOT out MATCHES "--help")
  fail("-h (English)")
endif()

# Mistakes: one line on stderr naming what was wrong, nothing on stdout, exit 2.
foreach(case "--nosuchoption|--nosuchoption" "-x|-x" "porocilo.pdf|porocilo.pdf")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 arg)
  list(GET case 1 named)
  run_program(LANG C.UTF-8 ARGS ${arg})
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines line_count)
  string(FIND "${err}" "»${named}«" at)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT line_count EQUAL 1 OR at LESS 0)
    fail("${arg}")
  endif()
endforeach()
message(STATUS "command line ok")
