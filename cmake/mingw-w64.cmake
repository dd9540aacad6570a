# What both MinGW-w64 toolchain files share, for the triplet they name.
set(CMAKE_C_COMPILER ${LANWAKE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LANWAKE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LANWAKE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LANWAKE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# ctest runs each Windows program through Wine, in a network namespace, an X server and a
# Wine prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/harness/in-wine.sh)
