# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the package from an already built tree, checks that it holds what a
# distribution expects (licence, changelog, manual pages, the version), and
# runs lintian on it: any error or warning fails.
foreach(var CPACK_CONFIG OUT VERSION LINTIAN)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND cpack -G DEB --config ${CPACK_CONFIG} -B ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${OUT}/kvizomat_*.deb)
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack failed (${rc}, ${count} packages):\n${out}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Version OUTPUT_VARIABLE version
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "package version ${version}, project version ${VERSION}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
foreach(path
    ./usr/bin/kvizomat
    ./usr/share/doc/kvizomat/copyright
    ./usr/share/doc/kvizomat/changelog.gz
    ./usr/share/man/man1/kvizomat.1.gz
    ./usr/share/man/sl/man1/kvizomat.1.gz
    ./usr/share/man/man1/kvizomat-pregled.1.gz
    ./usr/share/man/sl/man1/kvizomat-pregled.1.gz
    ./usr/share/metainfo/io.github.kvizomat.Kvizomat.metainfo.xml)
  string(FIND "${contents}" " ${path}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "not in the package: ${path}\n${contents}")
  endif()
endforeach()

# --fail-on: errors and warnings fail; info and pedantic notes are shown only.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --tag-display-limit 0 ${debs}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian found errors or warnings (${rc}):\n${out}\n${err}")
endif()
message(STATUS "lintian clean: ${debs}")
