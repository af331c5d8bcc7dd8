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

# What Windows provides: never shipped.
set(windows_dlls
  advapi32 authz bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 d3d12 d3d9 dwmapi dwrite dxgi gdi32
  imm32 kernel32 mpr msvcrt netapi32 ntdll ole32 oleaut32 rpcrt4 secur32 setupapi shcore shell32
  shlwapi user32 userenv uxtheme version winmm winspool ws2_32 wtsapi32)
list(JOIN windows_dlls "|" windows_dlls)

# The class overview and its PDF-reading worker, when built, go beside the
# pupil's program with the DLLs they import (poppler, freetype).
set(kvizomat_executables "\"$<TARGET_FILE:kvizomat>\"")
if(TARGET kvizomat-pregled)
  string(APPEND kvizomat_executables " \"$<TARGET_FILE:kvizomat-pregled>\" \"$<TARGET_FILE:kvizomat-bralec>\"")
endif()

install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${KVIZOMAT_OBJDUMP}\")
  # CMake looks an import up by its lower-case name, and this file system
  # tells case (Qt6Core.dll): the lookup goes through lower-case links.
  set(lowered \"${PROJECT_BINARY_DIR}/windows/dlls\")
  file(REMOVE_RECURSE \"\${lowered}\")
  file(MAKE_DIRECTORY \"\${lowered}\")
  foreach(dir ${KVIZOMAT_DLL_DIRS})
    file(GLOB dlls \"\${dir}/*.dll\")
    foreach(dll IN LISTS dlls)
      get_filename_component(name \"\${dll}\" NAME)
      string(TOLOWER \"\${name}\" name)
      if(NOT EXISTS \"\${lowered}/\${name}\")
        file(CREATE_LINK \"\${dll}\" \"\${lowered}/\${name}\" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${kvizomat_executables}
    MODULES \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\" \"$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\"
    DIRECTORIES \"\${lowered}\"
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR missing
    CONFLICTING_DEPENDENCIES_PREFIX conflicting)
  # Import names keep the case they were linked with (KERNEL32.dll).
  set(unknown \${conflicting_FILENAMES})
  foreach(name IN LISTS missing)
    string(TOLOWER \"\${name}\" lower)
    if(NOT lower MATCHES \"^((api|ext)-ms-.*|(${windows_dlls})\\\\.(dll|drv))$\")
      list(APPEND unknown \${name})
    endif()
  endforeach()
  if(unknown)
    message(FATAL_ERROR \"DLLs neither found nor part of Windows: \${unknown}\")
  endif()
  set(files)
  foreach(dll IN LISTS found)
    file(REAL_PATH \"\${dll}\" real)
    list(APPEND files \"\${real}\")
  endforeach()
  list(SORT files)
  foreach(dll IN LISTS files)
    message(STATUS \"The program loads \${dll}\")
  endforeach()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${bin}\" TYPE SHARED_LIBRARY FILES \${files})
  # The DLLs come with their symbols (MinGW's libstdc++ alone is 23 MB of
  # them); a stripped install (the installer's) sheds them as it does the
  # program's.
  if(CMAKE_INSTALL_DO_STRIP)
    set(shipped)
    foreach(dll IN LISTS files)
      get_filename_component(name \"\${dll}\" NAME)
      list(APPEND shipped \"\${CMAKE_INSTALL_PREFIX}/${bin}/\${name}\")
    endforeach()
    list(APPEND shipped
      \"\${CMAKE_INSTALL_PREFIX}/${bin}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>\"
      \"\${CMAKE_INSTALL_PREFIX}/${bin}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${shipped} COMMAND_ERROR_IS_FATAL ANY)
  endif()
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
# FileFunc.nsh: GetParameters and GetOptions read the school's settings.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
  !include FileFunc.nsh")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Kvizomat)
set(CPACK_NSIS_DISPLAY_NAME Kvizomat)
set(CPACK_NSIS_INSTALLED_ICON_NAME "${bin}\\kvizomat.exe")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath \"$INSTDIR\\${bin}\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Kvizomat.lnk\" \"$INSTDIR\\${bin}\\kvizomat.exe\"
  SetOutPath \"$INSTDIR\"")
# The uninstaller removes CPack's Software\Kvizomat\Kvizomat key; its empty
# parent goes too (these lines run after that).
set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Kvizomat.lnk\"
  DeleteRegKey /ifempty SHCTX \"Software\\Kvizomat\"")
# The class overview's entry, named as on the Linux desktop.
if(TARGET kvizomat-pregled)
  string(APPEND CPACK_NSIS_CREATE_ICONS_EXTRA "
  SetOutPath \"$INSTDIR\\${bin}\"
  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Kvizomat – pregled razreda.lnk\" \"$INSTDIR\\${bin}\\kvizomat-pregled.exe\"
  SetOutPath \"$INSTDIR\"")
  string(APPEND CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Kvizomat – pregled razreda.lnk\"")
endif()
# The school's settings from the silent command line (README, "Windows"):
#   /LESTVICA=45,60,78,91 /MAPA=\\streznik\kvizomat\{razred} /SAMO_TAM=1
# a value with spaces in quotes; one option a key, named in the keys' table
# (src/common/SchoolSettingsKeys.cpp) and passed on to the settings writer
# as --lestvica=... kvizomat-nastavitve.exe writes exactly the
# ones given into the machine-wide settings file; without any the installer
# writes none, and a file an earlier installation wrote stays. A file that
# cannot be written fails the installation (exit status 2).
#
# Before that, run as an administrator, the installer makes the school's
# settings folder %ProgramData%\kvizomat the administrators' own, settings
# given or not, as the MSI does in its tables (WindowsMsiBuild.cmake says
# why): Windows' own takeown and icacls, with SIDs, since the names are
# Windows' language's ("Skrbniki"). takeown gives the folder to the
# Administrators even where its maker shut them out, icacls does so where
# takeown is missing, resets what its maker set on it, and then gives it
# rights inherited from nothing: full control for Administrators (S-1-5-32-544)
# and SYSTEM (S-1-5-18), read and execute for Users (S-1-5-32-545). The
# files right in it are reset to inherit these; their owners stay, so the
# program still refuses a file a pupil put there. Nothing below the folder is
# walked: a link a pupil made there must not lead the installer to reset the
# rights of whatever it points at. A folder that cannot be given these
# rights fails the installation (exit status 2). Installed for one user, by
# someone who is not an administrator, there is no folder to give: the
# settings writer then fails, since the program would not trust a file
# that user owns.
include(${PROJECT_SOURCE_DIR}/src/common/SchoolSettingsKeys.cmake)
kvizomat_school_setting_properties(school_properties)
set(school_options "")
foreach(property IN LISTS school_properties)
  kvizomat_school_setting_option(${property} option)
  string(APPEND school_options "
  ClearErrors
  \${GetOptions} $R0 '/${property}=' $R2
  IfErrors +2 0
    StrCpy $R1 '$R1 ${option}=\"$R2\"'")
endforeach()
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  UserInfo::GetAccountType
  Pop $R3
  StrCmp $R3 'Admin' 0 kvizomat_folder_done
  SetShellVarContext all
  StrCpy $R4 '$APPDATA\\kvizomat'
  CreateDirectory $R4
  IfFileExists '$SYSDIR\\takeown.exe' 0 kvizomat_folder_owner
    nsExec::ExecToLog '\"$SYSDIR\\takeown.exe\" /F \"$R4\" /A'
    Pop $R3
  kvizomat_folder_owner:
  nsExec::ExecToLog '\"$SYSDIR\\icacls.exe\" \"$R4\" /setowner *S-1-5-32-544 /Q'
  Pop $R3
  StrCmp $R3 '0' 0 kvizomat_folder_failed
  nsExec::ExecToLog '\"$SYSDIR\\icacls.exe\" \"$R4\" /reset /Q'
  Pop $R3
  StrCmp $R3 '0' 0 kvizomat_folder_failed
  nsExec::ExecToLog '\"$SYSDIR\\icacls.exe\" \"$R4\" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F *S-1-5-18:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX /Q'
  Pop $R3
  StrCmp $R3 '0' 0 kvizomat_folder_failed
  nsExec::ExecToLog '\"$SYSDIR\\icacls.exe\" \"$R4\\*\" /reset /C /L /Q'
  Pop $R3
  Goto kvizomat_folder_done
  kvizomat_folder_failed:
    MessageBox MB_OK|MB_ICONSTOP 'Mape z nastavitvami šole ni bilo mogoče zavarovati.' /SD IDOK
    SetErrorLevel 2
    Abort
  kvizomat_folder_done:
  \${GetParameters} $R0
  StrCpy $R1 ''${school_options}
  StrCmp $R1 '' kvizomat_settings_done
  ClearErrors
  ExecWait '\"$INSTDIR\\${bin}\\kvizomat-nastavitve.exe\"$R1' $R2
  IfErrors kvizomat_settings_failed
  StrCmp $R2 '0' kvizomat_settings_done
  kvizomat_settings_failed:
    MessageBox MB_OK|MB_ICONSTOP 'Nastavitev šole ni bilo mogoče zapisati.' /SD IDOK
    SetErrorLevel 2
    Abort
  kvizomat_settings_done:")
# The settings file goes with a real uninstall. An uninstaller running in
# place (not from its copy in TEMP) was started by the installer of another
# version, removing this one before it installs
# (CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL): the school's file stays.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  StrCmp $EXEDIR $INSTDIR kvizomat_settings_kept
    ExecWait '\"$INSTDIR\\${bin}\\kvizomat-nastavitve.exe\" --odstrani'
  kvizomat_settings_kept:")
include(CPack)

include(${CMAKE_CURRENT_LIST_DIR}/WindowsMsi.cmake)
