# Compiler and linker flags of the release, sanitizer and fuzzing builds.

option(LANWAKE_HARDEN "Build with stack protector, fortify, PIE and full RELRO" OFF)
option(LANWAKE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LANWAKE_FUZZ "Build the libFuzzer targets (clang only)" OFF)

include(CheckCXXCompilerFlag)

if(LANWAKE_HARDEN)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    add_compile_options(-fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    check_cxx_compiler_flag(-fcf-protection LANWAKE_HAVE_CF_PROTECTION)
    if(LANWAKE_HAVE_CF_PROTECTION)
        add_compile_options(-fcf-protection)
    endif()
    add_link_options(-Wl,-z,relro,-z,now)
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
