# Compiler and linker flags of the release, sanitizer and fuzzing builds.

option(LANWAKE_HARDEN "Build with the protections Debian gives its packages" OFF)
option(LANWAKE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LANWAKE_FUZZ "Build the libFuzzer targets (clang only)" OFF)

# The protections that Debian 13's dpkg-buildflags gives every package of the target's
# architecture, which the Debian package takes from dpkg-buildflags itself (debian/rules).
# tests/hardening/hardening_test.py holds both builds to them.
if(LANWAKE_HARDEN AND NOT WIN32)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|aarch64|arm64|arm.*)$")
        add_compile_options(-fstack-clash-protection)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
        add_compile_options(-fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        add_compile_options(-mbranch-protection=standard)
    endif()
    add_link_options(-Wl,-z,relro,-z,now)
elseif(LANWAKE_HARDEN)
    # What Windows itself protects a program with, once the program asks: address space
    # layout randomisation (high-entropy on 64-bit, which needs the relocations that a
    # dynamic base keeps), data execution prevention; and the compiler's own stack
    # protector and fortified C library calls. tests/hardening/hardening_test.py reads them back.
    add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    # The stack protector's and fortify's checks live in MinGW's libssp, which the
    # compiler driver links in when it is told of the protector.
    add_link_options(-fstack-protector-strong -Wl,--dynamicbase,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        add_link_options(-Wl,--high-entropy-va)
    endif()
endif()

if(LANWAKE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(LANWAKE_FUZZ)
    # Coverage for everything the fuzz targets reach; each target adds the fuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
