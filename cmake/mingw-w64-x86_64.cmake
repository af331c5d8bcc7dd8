# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model: Qt needs std::mutex and std::thread). Libraries and headers are looked
# up only under the MinGW root and the prefixes named in CMAKE_FIND_ROOT_PATH
# (scripts/windows.sh adds its cache); programs are the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVIZOMAT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVIZOMAT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVIZOMAT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KVIZOMAT_MINGW_TRIPLET}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KVIZOMAT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would otherwise answer with the build machine's Linux libraries
# (poppler, for one): let it see only what is built for Windows.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KVIZOMAT_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
