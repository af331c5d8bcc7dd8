# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program as a user at a terminal would, with no display at all: the
# xcb platform named and no DISPLAY or WAYLAND_DISPLAY. Were the application
# created before the command line is read, Qt would abort for want of a display.
foreach(var PROGRAM VERSION WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

set(no_display env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

function(run_program)
  cmake_parse_arguments(RUN "" "LANG" "ARGS;ENV;AS" ${ARGN})
  execute_process(COMMAND ${RUN_AS} ${no_display} LC_ALL=${RUN_LANG} LANGUAGE= ${RUN_ENV} ${PROGRAM} ${RUN_ARGS}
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

# --help in Slovenian under a Slovenian locale only: in English under another,
# and under C and POSIX, where an administrator's terminal often is; -h too.
run_program(LANG sl_SI.UTF-8 ARGS --help)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Uporaba: kvizomat" OR NOT out MATCHES "--version"
   OR NOT err STREQUAL "")
  fail("--help (Slovenian)")
endif()
foreach(lang en_US.UTF-8 C.UTF-8 C POSIX)
  run_program(LANG ${lang} ARGS -h)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^Usage: kvizomat" OR NOT out MATCHES "--help" OR out MATCHES "Uporaba")
    fail("-h (English under ${lang})")
  endif()
endforeach()

# Mistakes: one line on stderr naming what was wrong, nothing on stdout, exit 2.
foreach(case "--nosuchoption|--nosuchoption" "-x|-x" "porocilo.pdf|porocilo.pdf")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 arg)
  list(GET case 1 named)
  run_program(LANG sl_SI.UTF-8 ARGS ${arg})
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines line_count)
  string(FIND "${err}" "»${named}«" at)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT line_count EQUAL 1 OR at LESS 0)
    fail("${arg}")
  endif()
endforeach()
# The school's settings: --check-settings prints those of the system-wide
# file (XDG_CONFIG_DIRS moves it), never the user's own, and exits 1 on a fault.
set(settings ${WORK}/settings)
file(REMOVE_RECURSE ${settings})
file(MAKE_DIRECTORY ${settings}/oddaja ${settings}/desktop)
file(WRITE ${settings}/system/kvizomat/kvizomat.conf "[grading]\nscale=50,60,75,90\n[saving]\nfolder=${settings}/oddaja/{razred}\n")
file(WRITE ${settings}/user/kvizomat/kvizomat.conf "[grading]\nscale=1,2,3,4\n")
# A desktop's own folder comes first, as Ubuntu's session puts it.
set(school_env XDG_CONFIG_DIRS=${settings}/desktop:${settings}/system XDG_CONFIG_HOME=${settings}/user)
foreach(option --check-settings --preveri-nastavitve)
  run_program(LANG en_US.UTF-8 ARGS ${option} ENV ${school_env})
  if(NOT rc EQUAL 0 OR NOT out MATCHES "scale=50,60,75,90\n" OR NOT out MATCHES "folder=${settings}/oddaja/{razred}\n"
     OR NOT out MATCHES "No faults" OR NOT out MATCHES "system/kvizomat/kvizomat.conf")
    fail("${option} with a good file")
  endif()
endforeach()
# A folder that is not there is what saving would meet: a fault.
file(WRITE ${settings}/system/kvizomat/kvizomat.conf "[saving]\nfolder=/srv/nikjer/{razred}\n")
run_program(LANG en_US.UTF-8 ARGS --check-settings ENV ${school_env})
if(NOT rc EQUAL 1 OR NOT out MATCHES "\"/srv/nikjer\" does not exist")
  fail("--check-settings with a missing folder")
endif()
run_program(LANG sl_SI.UTF-8 ARGS --check-settings ENV XDG_CONFIG_DIRS=${settings}/none)
if(NOT rc EQUAL 0 OR NOT out MATCHES "datoteke ni" OR NOT out MATCHES "scale=45,64,78,90 \\(privzeto\\)")
  fail("--check-settings without a file")
endif()
file(WRITE ${settings}/system/kvizomat/kvizomat.conf "[grading]\nscale=50,40,75,90\n[saving]\nonly_there=perhaps\n")
run_program(LANG en_US.UTF-8 ARGS --check-settings ENV ${school_env})
if(NOT rc EQUAL 1 OR NOT out MATCHES "Faults \\(2\\)" OR NOT out MATCHES "scale=45,64,78,90 \\(default\\)")
  fail("--check-settings with two faults")
endif()
# A file the pupil's account may not read is a fault, not a silent default.
find_program(SETPRIV setpriv)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(SETPRIV AND uid STREQUAL "0")
  file(WRITE ${settings}/system/kvizomat/kvizomat.conf "[grading]\nscale=50,60,75,90\n")
  file(CHMOD ${settings}/system/kvizomat/kvizomat.conf PERMISSIONS OWNER_READ)
  file(CHMOD ${settings} ${settings}/system ${settings}/system/kvizomat PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  run_program(LANG en_US.UTF-8 ARGS --check-settings ENV XDG_CONFIG_DIRS=${settings}/system HOME=/tmp
    AS ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
  if(NOT rc EQUAL 1 OR NOT out MATCHES "cannot be read" OR NOT out MATCHES "scale=45,64,78,90 \\(default\\)")
    fail("--check-settings on an unreadable file")
  endif()
endif()
message(STATUS "command line ok")
