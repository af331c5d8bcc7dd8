# SPDX-License-Identifier: GPL-3.0-or-later
# Real reports for the overview's tests and benchmark, written by the pupil
# program's own report writer; included by tests/ and bench/.
include_guard(GLOBAL)
add_library(kvizomat_report_maker STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ReportMaker.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportMaker.h
  ${CMAKE_CURRENT_LIST_DIR}/ClassFolder.cpp ${CMAKE_CURRENT_LIST_DIR}/ClassFolder.h)
target_include_directories(kvizomat_report_maker PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(kvizomat_report_maker PUBLIC kvizomat_core PRIVATE kvizomat_warnings)

# kvizomat_make_class FOLDER [COUNT]: a class folder of such reports.
add_executable(kvizomat_make_class ${CMAKE_CURRENT_LIST_DIR}/MakeClassFolder.cpp)
target_link_libraries(kvizomat_make_class PRIVATE kvizomat_report_maker kvizomat_warnings)
