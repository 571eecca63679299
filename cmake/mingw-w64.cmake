# Cross-building the Windows programs on Debian with mingw-w64 (64-bit).
#
# The -posix compilers: the default win32 thread model of Debian's mingw-w64
# has no std::mutex nor std::thread. The C and C++ run-time libraries are
# linked statically, so that each program and DLL stands alone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEXILO_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEXILO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXILO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXILO_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VEXILO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# mingw-w64's own printf and scanf, which know long double (in C++ they are
# on by default; said here so that no header's order can change it).
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
