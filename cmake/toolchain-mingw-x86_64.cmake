# 64-bit Windows programs (x86-64) with Debian's MinGW-w64 cross compiler, whose posix
# flavour has the C++ threads the tests use. Its tests run under Wine (tests/harness/in-wine.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LANWAKE_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
