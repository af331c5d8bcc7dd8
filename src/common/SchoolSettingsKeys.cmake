# SPDX-License-Identifier: GPL-3.0-or-later
# The installers' names of the school's settings (LESTVICA, MAPA, SAMO_TAM),
# read from their one declaration, SchoolSettingsKeys.cpp, so that the NSIS
# installer's options and the MSI's properties are always the keys the
# settings writer takes. Included by cmake/WindowsPackage.cmake and by the
# MSI's script (cmake -P) alike.
#
# kvizomat_school_setting_properties(<variable>): the names in the table's
# order. The settings writer's option for one is "--" and the name in lower
# case with "-" for "_" (SchoolSettingKey::Option).
function(kvizomat_school_setting_properties out)
  set(table "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SchoolSettingsKeys.cpp")
  file(STRINGS "${table}" lines REGEX "^ *\\.property = u\"[A-Z_]+\",$")
  # A property written otherwise would be left out in silence.
  file(STRINGS "${table}" any REGEX "\\.property ")
  set(properties "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *\\.property = u\"([A-Z_]+)\",$" "\\1" property "${line}")
    list(APPEND properties ${property})
  endforeach()
  list(LENGTH lines found)
  list(LENGTH any declared)
  if(NOT properties OR NOT found EQUAL declared)
    message(FATAL_ERROR "each key in ${table} needs its own line '.property = u\"NAME\",' (upper case and _)")
  endif()
  set(${out} ${properties} PARENT_SCOPE)
endfunction()

# "SAMO_TAM" -> "--samo-tam"
function(kvizomat_school_setting_option property out)
  string(TOLOWER "${property}" option)
  string(REPLACE "_" "-" option "${option}")
  set(${out} "--${option}" PARENT_SCOPE)
endfunction()
