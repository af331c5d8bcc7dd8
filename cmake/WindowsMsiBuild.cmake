# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the MSI from an install tree (cmake -P; the msi target of
# WindowsMsi.cmake runs it with the variables below):
#   STAGE         the install tree (the same install rules as the NSIS installer's)
#   OUTPUT        the .msi to write
#   VERSION       the product version (major.minor.patch)
#   UPGRADE_CODE  the same for every version, so that a newer one replaces an older one
#                 (upper case, without braces, as Windows Installer requires)
#   WIXL, MSIBUILD
#
# The WiX source is written next to OUTPUT (OUTPUT with .wxs): every file of
# the tree as its own component under Program Files\Kvizomat, the Start-menu
# entries, and the custom actions that write and remove the school's settings
# (kvizomat-nastavitve.exe, packaging/windows), and the school's settings
# folder in ProgramData. wixl turns it into the MSI.
#
# What wixl 0.101 cannot say, or says wrong, is set in the finished database
# with msibuild: the school's properties join SecureCustomProperties, so that
# they reach the installation's elevated part whoever starts it; the older
# version is removed right after InstallValidate (wixl puts it after the
# last custom action); the settings folder's rights (MsiLockPermissionsEx,
# which wixl does not know) are a table imported from an .idt file. Every
# text in the package
# is ASCII except the overview's Start-menu name (its en dash): msitools
# 0.101 crashes while saving a database that holds two characters outside
# ASCII, whatever its code page.
cmake_minimum_required(VERSION 3.25)
foreach(var STAGE OUTPUT VERSION UPGRADE_CODE WIXL MSIBUILD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WindowsMsiBuild.cmake needs -D${var}=...")
  endif()
endforeach()
# Upper-case hexadecimal digits, eight, four, four, four and twelve.
string(REGEX REPLACE "[0-9A-F]" "x" shape "${UPGRADE_CODE}")
if(NOT shape STREQUAL "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx")
  message(FATAL_ERROR "the upgrade code is an upper-case GUID without braces, not '${UPGRADE_CODE}'")
endif()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "an MSI version is major.minor.patch, not '${VERSION}'")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "nothing installed in ${STAGE}")
endif()

get_filename_component(wxs_name "${OUTPUT}" NAME_WLE)
get_filename_component(wxs_dir "${OUTPUT}" DIRECTORY)
set(wxs "${wxs_dir}/${wxs_name}.wxs")

# An identifier for a path: readable where it can be, and never the same for
# two paths.
set(used_ids)
function(id_for prefix path out)
  string(MAKE_C_IDENTIFIER "${path}" id)
  set(id "${prefix}${id}")
  string(LENGTH "${id}" length)
  if(length GREATER 72)
    string(MD5 hash "${path}")
    string(SUBSTRING "${hash}" 0 24 hash)
    set(id "${prefix}${hash}")
  endif()
  if(id IN_LIST used_ids)
    message(FATAL_ERROR "two paths give the identifier ${id}")
  endif()
  set(used_ids ${used_ids} ${id} PARENT_SCOPE)
  set(${out} ${id} PARENT_SCOPE)
endfunction()

function(xml_escaped text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Components and folders, folder by folder.
set(components)
set(file_ids)
function(emit_folder folder indent out)
  set(xml "")
  # The files right in this folder.
  foreach(rel IN LISTS files)
    get_filename_component(parent "${rel}" DIRECTORY)
    if(parent STREQUAL folder)
      get_filename_component(name "${rel}" NAME)
      id_for(f_ "${rel}" file_id)
      id_for(c_ "${rel}" component_id)
      xml_escaped("${name}" name)
      # wixl takes sources relative to the WiX source's folder.
      file(RELATIVE_PATH source "${wxs_dir}" "${STAGE}/${rel}")
      xml_escaped("${source}" source)
      string(APPEND xml "${indent}<Component Id=\"${component_id}\" Guid=\"*\" Win64=\"yes\">\n"
        "${indent}  <File Id=\"${file_id}\" Name=\"${name}\" Source=\"${source}\" KeyPath=\"yes\"/>\n"
        "${indent}</Component>\n")
      list(APPEND components ${component_id})
      list(APPEND file_ids "${rel}=${file_id}")
    endif()
  endforeach()
  # Its subfolders.
  set(subfolders)
  foreach(rel IN LISTS files)
    get_filename_component(parent "${rel}" DIRECTORY)
    string(LENGTH "${folder}/" length)
    string(FIND "${parent}/" "${folder}/" at)
    if(folder STREQUAL "")
      set(below "${parent}")
    elseif(at EQUAL 0)
      string(SUBSTRING "${parent}/" ${length} -1 below)
    else()
      continue()
    endif()
    if(below STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" first "${below}")
    list(APPEND subfolders "${first}")
  endforeach()
  list(REMOVE_DUPLICATES subfolders)
  list(SORT subfolders)
  foreach(sub IN LISTS subfolders)
    if(folder STREQUAL "")
      set(path "${sub}")
    else()
      set(path "${folder}/${sub}")
    endif()
    id_for(d_ "${path}" dir_id)
    xml_escaped("${sub}" name)
    emit_folder("${path}" "${indent}  " inner)
    string(APPEND xml "${indent}<Directory Id=\"${dir_id}\" Name=\"${name}\">\n${inner}${indent}</Directory>\n")
  endforeach()
  set(${out} "${xml}" PARENT_SCOPE)
  set(components ${components} PARENT_SCOPE)
  set(file_ids ${file_ids} PARENT_SCOPE)
  set(used_ids ${used_ids} PARENT_SCOPE)
endfunction()
emit_folder("" "            " tree)

function(file_id_of rel out)
  foreach(entry IN LISTS file_ids)
    string(FIND "${entry}" "=" equals REVERSE)
    string(SUBSTRING "${entry}" 0 ${equals} path)
    if(path STREQUAL rel)
      math(EXPR equals "${equals} + 1")
      string(SUBSTRING "${entry}" ${equals} -1 id)
      set(${out} ${id} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the install tree has no ${rel}")
endfunction()
file_id_of(bin/kvizomat.exe program)
file_id_of(bin/kvizomat-nastavitve.exe settings_writer)

# The Start-menu entries start each program in its own folder, as the NSIS
# installer's do; the overview's when the tree has it.
set(shortcuts "              <Shortcut Id=\"s_kvizomat\" Name=\"Kvizomat\" Target=\"[#${program}]\" WorkingDirectory=\"d_bin\"/>\n")
if(EXISTS "${STAGE}/bin/kvizomat-pregled.exe")
  file_id_of(bin/kvizomat-pregled.exe overview)
  string(APPEND shortcuts "              <Shortcut Id=\"s_pregled\" Name=\"Kvizomat – pregled razreda\" Target=\"[#${overview}]\" WorkingDirectory=\"d_bin\"/>\n")
endif()

list(JOIN components "\"/>\n      <ComponentRef Id=\"" refs)

# The school's settings are one property a key of the keys' table
# (src/common/SchoolSettingsKeys.cpp: LESTVICA, MAPA, SAMO_TAM), each passed
# on to the settings writer as its option (--lestvica="[LESTVICA]" ...).
include("${CMAKE_CURRENT_LIST_DIR}/../src/common/SchoolSettingsKeys.cmake")
kvizomat_school_setting_properties(school_properties)
# Built as a string: "&quot;" holds the list separator.
set(command "")
foreach(property IN LISTS school_properties)
  kvizomat_school_setting_option(${property} option)
  string(APPEND command " ${option}=&quot;[${property}]&quot;")
endforeach()
string(SUBSTRING "${command}" 1 -1 command)
list(JOIN school_properties " OR " any_school_property)

# The settings: written after the files when any of the properties is
# given (an empty one is not given), removed on a real uninstall but not
# when a newer version replaces this one (UPGRADINGPRODUCTCODE), so that a
# newer MSI deployed without them keeps the school's file. Both run as the
# installation itself (deferred, not impersonated), which may write the
# machine-wide folder.
# The properties given are remembered in the registry (the Start menu's
# component holds them) and read back (AppSearch) when a later installation
# is not given them: a newer MSI that a Group Policy deploys without them
# writes the same file again, also where removing the older version took it
# away (Wine's msiexec sets no UPGRADINGPRODUCTCODE there). A property given
# on the command line wins over the remembered one.
set(remembered_key "Software\\Kvizomat\\MSI")
set(remembered_values "")
set(remembered_searches "")
set(remembered_sequence "")
set(sequence 51)
foreach(property IN LISTS school_properties)
  string(APPEND remembered_values
    "            <RegistryValue Root=\"HKLM\" Key=\"${remembered_key}\" Name=\"${property}\" Type=\"string\" Value=\"[${property}]\"/>\n")
  string(APPEND remembered_searches
    "    <Property Id=\"REMEMBERED_${property}\">\n"
    "      <RegistrySearch Id=\"rs_${property}\" Root=\"HKLM\" Key=\"${remembered_key}\" Name=\"${property}\" Type=\"raw\" Win64=\"yes\"/>\n"
    "    </Property>\n"
    "    <CustomAction Id=\"Remembered_${property}\" Property=\"${property}\" Value=\"[REMEMBERED_${property}]\"/>\n")
  string(APPEND remembered_sequence
    "      <Custom Action=\"Remembered_${property}\" Sequence=\"${sequence}\">NOT ${property} AND REMEMBERED_${property}</Custom>\n")
  math(EXPR sequence "${sequence} + 1")
endforeach()

# The school's settings folder, %ProgramData%\kvizomat, is made by every
# installation, settings given or not, and always gets rights of its own,
# inherited from nothing: ProgramData lets every user create files and
# folders, which their creator then owns, so a pupil could otherwise write
# the school's file himself where no installer did, or make the folder
# before the installer and keep it. Administrators and SYSTEM may do
# anything, Users read (0x1200a9: read, execute, read attributes and
# rights), and the folder belongs to the Administrators. Windows Installer
# sets this on the folder whether it made it or found it there
# (CreateFolders), in every installation, a silent one by Group Policy too.
# A file a pupil put there first keeps its owner, so the program still
# refuses it. Its component has a fixed GUID: it has no file to be
# recognised by, and uninstalling removes the folder once it is empty.
set(settings_folder_sddl "O:BAG:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)")

# The program folder has a component of its own (its key path says where
# it is installed), so that uninstalling takes the folder too: Wine's msiexec
# removes only the folders of the components it removes, once their files
# are gone, and a RemoveFolder entry runs before the files go.
file(WRITE "${wxs}" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!-- Generated by cmake/WindowsMsiBuild.cmake from ${STAGE}. -->
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"Kvizomat\" Manufacturer=\"Kvizomat\" Language=\"1060\" Codepage=\"1250\"
           Version=\"${VERSION}\" UpgradeCode=\"${UPGRADE_CODE}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"Kvizomat ${VERSION}\" Comments=\"Vaje iz pisnega racunanja\"/>
    <MajorUpgrade DowngradeErrorMessage=\"Na tem racunalniku je ze novejsa razlicica Kvizomata.\"/>
    <MediaTemplate EmbedCab=\"yes\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"ProgramFiles64Folder\">
        <Directory Id=\"INSTALLDIR\" Name=\"Kvizomat\">
          <Component Id=\"c_installdir\" Guid=\"*\" Win64=\"yes\">
            <RegistryValue Root=\"HKLM\" Key=\"${remembered_key}\" Name=\"InstallDir\" Type=\"string\" Value=\"[INSTALLDIR]\" KeyPath=\"yes\"/>
            <RemoveFolder Id=\"rm_installdir\" On=\"uninstall\"/>
          </Component>
${tree}        </Directory>
      </Directory>
      <Directory Id=\"CommonAppDataFolder\">
        <Directory Id=\"d_settings\" Name=\"kvizomat\">
          <Component Id=\"c_settings\" Guid=\"8B0A4C8F-7E6B-41FC-85D9-0EFC838083A6\" Win64=\"yes\">
            <CreateFolder/>
          </Component>
        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <Directory Id=\"d_menu\" Name=\"Kvizomat\">
          <Component Id=\"c_menu\" Guid=\"*\" Win64=\"yes\">
${shortcuts}            <RemoveFolder Id=\"d_menu\" On=\"uninstall\"/>
            <RegistryValue Root=\"HKLM\" Key=\"${remembered_key}\" Name=\"StartMenu\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>
${remembered_values}          </Component>
        </Directory>
      </Directory>
    </Directory>
${remembered_searches}    <CustomAction Id=\"WriteSchoolSettings\" FileKey=\"${settings_writer}\" ExeCommand=\"${command}\"
                  Execute=\"deferred\" Impersonate=\"no\" Return=\"check\"/>
    <CustomAction Id=\"RemoveSchoolSettings\" FileKey=\"${settings_writer}\" ExeCommand=\"--odstrani\"
                  Execute=\"deferred\" Impersonate=\"no\" Return=\"ignore\"/>
    <InstallExecuteSequence>
${remembered_sequence}      <Custom Action=\"WriteSchoolSettings\" Sequence=\"5010\">NOT REMOVE AND (${any_school_property})</Custom>
      <Custom Action=\"RemoveSchoolSettings\" Sequence=\"3490\">REMOVE~=\"ALL\" AND NOT UPGRADINGPRODUCTCODE</Custom>
    </InstallExecuteSequence>
    <Feature Id=\"Kvizomat\" Title=\"Kvizomat\" Level=\"1\">
      <ComponentRef Id=\"c_installdir\"/>
      <ComponentRef Id=\"c_menu\"/>
      <ComponentRef Id=\"c_settings\"/>
      <ComponentRef Id=\"${refs}\"/>
    </Feature>
  </Product>
</Wix>
")
# The tree's bin folder is d_bin: the shortcuts above start in it.
file(READ "${wxs}" text)
if(NOT text MATCHES "<Directory Id=\"d_bin\" Name=\"bin\">")
  message(FATAL_ERROR "the install tree has no bin folder")
endif()

file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${WIXL}" -a x64 -o "${OUTPUT}" "${wxs}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "wixl could not make ${OUTPUT} from ${wxs}")
endif()
set(idt "${wxs_dir}/${wxs_name}-MsiLockPermissionsEx.idt")
file(WRITE "${idt}" "MsiLockPermissionsEx\tLockObject\tTable\tSDDLText\tCondition\r
s72\ts72\ts32\ts0\tS255\r
MsiLockPermissionsEx\tMsiLockPermissionsEx\r
lp_settings\td_settings\tCreateFolder\t${settings_folder_sddl}\t\r
")
execute_process(COMMAND "${MSIBUILD}" "${OUTPUT}" -i "${idt}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msibuild could not add the settings folder's rights (${idt}) to ${OUTPUT}")
endif()
foreach(query
    "UPDATE Property SET Value='WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;${school_properties}' WHERE Property='SecureCustomProperties'"
    "UPDATE InstallExecuteSequence SET Sequence=1401 WHERE Action='RemoveExistingProducts'")
  execute_process(COMMAND "${MSIBUILD}" "${OUTPUT}" -q "${query}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "msibuild could not change ${OUTPUT}: ${query}")
  endif()
endforeach()
