# Every Windows program of the project: for Windows 10 and later, Unicode throughout, and
# no DLL of the compiler's beside it (the C++ runtime, libgcc and the threads library are
# linked in), so that it imports only Windows' own DLLs. The linker writes no time into
# it: two builds of the same sources give the same bytes.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00
                        WINVER=0x0A00)
add_link_options(-static -Wl,--no-insert-timestamp)

# Resource scripts: manifests, version information, icons.
enable_language(RC)
