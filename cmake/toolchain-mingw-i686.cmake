# 32-bit Windows programs (i686) with Debian's MinGW-w64 cross compiler, as
# toolchain-mingw-x86_64.cmake does for 64-bit.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(LANWAKE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
