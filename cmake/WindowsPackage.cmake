# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program folder and its NSIS installer (scripts/windows.sh).
#
# A cross build has no windeployqt, so the folder is made here: the program,
# the Qt plugins Qt loads by name (the platform and the style), the Slovenian
# Qt catalogue with a qt.conf that points Qt at it, and every DLL that these
# import, found with objdump in KVIZOMAT_DLL_DIRS. An import found there is
# copied; one found nowhere must be part of Windows itself, or the install
# stops and names it.
set(KVIZOMAT_DLL_DIRS "" CACHE STRING "Folders holding the DLLs the program imports (Qt, libharu, libpng, zlib, MinGW)")
set(KVIZOMAT_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Folder with Qt's qt_sl.qm")
find_program(KVIZOMAT_OBJDUMP NAMES ${KVIZOMAT_MINGW_TRIPLET}-objdump objdump REQUIRED)

set(bin ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${bin}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${bin}/styles)
install(FILES ${KVIZOMAT_QT_TRANSLATIONS}/qt_sl.qm DESTINATION ${bin}/translations)
file(WRITE ${PROJECT_BINARY_DIR}/windows/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/windows/qt.conf DESTINATION ${bin})

# What Windows provides: never shipped, never looked for.
set(windows_dlls
  advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32
  imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 rpcrt4 secur32 setupapi shcore shell32
  shlwapi user32 userenv uxtheme version winmm winspool ws2_32 wtsapi32)
list(JOIN windows_dlls "|" windows_dlls)

install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${KVIZOMAT_OBJDUMP}\")
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:kvizomat>\"
    MODULES \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\" \"$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\"
    DIRECTORIES ${KVIZOMAT_DLL_DIRS}
    PRE_EXCLUDE_REGEXES \"^(api|ext)-ms-\" \"^(${windows_dlls})\\\\.(dll|drv)$\"
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR missing
    CONFLICTING_DEPENDENCIES_PREFIX conflicting)
  if(missing OR conflicting_FILENAMES)
    message(FATAL_ERROR \"DLLs neither found nor part of Windows: \${missing} \${conflicting_FILENAMES}\")
  endif()
  list(SORT found)
  foreach(dll IN LISTS found)
    message(STATUS \"The program loads \${dll}\")
  endforeach()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${bin}\" TYPE SHARED_LIBRARY FILES \${found})
")

# The installer: kvizomat-<version>-win64.exe, for all users when run as an
# administrator and for the one user otherwise, with the licence page, a
# Start-menu entry "Kvizomat" and an uninstaller. The shortcut starts the
# program in its own folder, which the program leaves for the pupil's
# Documents.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt COPYONLY)
set(CPACK_GENERATOR NSIS)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Kvizomat)
set(CPACK_PACKAGE_VENDOR "Kvizomat")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vaje iz pisnega računanja")
set(CPACK_PACKAGE_FILE_NAME kvizomat-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kvizomat)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kvizomat)
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Kvizomat)
set(CPACK_NSIS_DISPLAY_NAME Kvizomat)
set(CPACK_NSIS_INSTALLED_ICON_NAME "${bin}\\kvizomat.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath \"$INSTDIR\\${bin}\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Kvizomat.lnk\" \"$INSTDIR\\${bin}\\kvizomat.exe\"
  SetOutPath \"$INSTDIR\"")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Kvizomat.lnk\"")
include(CPack)
