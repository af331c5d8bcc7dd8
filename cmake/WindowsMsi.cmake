# SPDX-License-Identifier: GPL-3.0-or-later
# The MSI beside the NSIS installer (scripts/windows.sh): the msi target
# installs the same install rules, stripped, into a folder of its own and
# makes kvizomat-<version>-win64.msi of it with wixl (WindowsMsiBuild.cmake
# says what is in it).
#
# KVIZOMAT_MSI_VERSION is the package's version; the Windows tests build an
# older package with a lower one to upgrade over. The upgrade code never
# changes: it is what makes a newer Kvizomat replace an older one. Windows
# Installer's GUIDs are upper case; what it does with another form is
# undefined (Wine's msiexec matches either), so the build refuses one.
find_program(KVIZOMAT_WIXL wixl)
find_program(KVIZOMAT_MSIBUILD msibuild)
set(KVIZOMAT_MSI_VERSION ${PROJECT_VERSION} CACHE STRING "Version of the MSI package (major.minor.patch)")
set(KVIZOMAT_MSI_UPGRADE_CODE 634B6698-A38D-4249-8455-419AE485EB66)

set(stage ${PROJECT_BINARY_DIR}/windows/msi-stage)
# The same as the target's, for a package of another version from the same
# tree: cmake -DVERSION=0.9.0 -DOUTPUT=... -P <build>/windows/msi.cmake
file(WRITE ${PROJECT_BINARY_DIR}/windows/msi.cmake "
if(NOT DEFINED VERSION)
  set(VERSION \"${KVIZOMAT_MSI_VERSION}\")
endif()
if(NOT DEFINED OUTPUT)
  set(OUTPUT \"${PROJECT_BINARY_DIR}/kvizomat-\${VERSION}-win64.msi\")
endif()
set(STAGE \"${stage}\")
set(UPGRADE_CODE ${KVIZOMAT_MSI_UPGRADE_CODE})
set(WIXL \"${KVIZOMAT_WIXL}\")
set(MSIBUILD \"${KVIZOMAT_MSIBUILD}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/WindowsMsiBuild.cmake\")
")

if(KVIZOMAT_WIXL AND KVIZOMAT_MSIBUILD)
  add_custom_target(msi
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
    COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/windows/msi.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Making kvizomat-${KVIZOMAT_MSI_VERSION}-win64.msi"
    VERBATIM)
  add_dependencies(msi kvizomat kvizomat-nastavitve)
  if(TARGET kvizomat-pregled)
    add_dependencies(msi kvizomat-pregled kvizomat-bralec)
  endif()
endif()
