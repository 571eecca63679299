# The Windows build (cmake/mingw-w64.cmake, `make windows`): what it takes
# from the Debian machine that builds it. Only header-only and source
# packages cross over: nlohmann-json's headers, and GoogleTest built from
# its sources (googletest) with the cross compiler.

# nlohmann/json from /usr/include, without the rest of /usr/include (the
# native C library's headers) on the cross compiler's path.
set(VEXILO_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${VEXILO_HOST_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${VEXILO_HOST_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${VEXILO_HOST_INCLUDE}
  INTERFACE_INCLUDE_DIRECTORIES ${VEXILO_HOST_INCLUDE})

if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# The tests run under Wine (tests/windows/wine-session.sh starts it); the
# test programs are listed when ctest runs, in that Wine, not at build time.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/windows/wine-run.sh)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# M_PI and its kin in <cmath>, as glibc gives them.
add_compile_definitions(_USE_MATH_DEFINES)

# GCC's quad-precision library (LGPL) as its DLL, not linked into the
# programs: the import library by its path, since -static would take the
# archive for -lquadmath. The DLL and those it needs (libgcc's, and the
# -posix libgcc's threads library) are copied beside the programs, in the
# build and in the zip.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libquadmath.dll.a
                OUTPUT_VARIABLE VEXILO_QUADMATH OUTPUT_STRIP_TRAILING_WHITESPACE)
set(VEXILO_RUNTIME_DLLS)
foreach(dll libquadmath-0.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${dll} of ${CMAKE_CXX_COMPILER} not found")
  endif()
  list(APPEND VEXILO_RUNTIME_DLLS ${path})
endforeach()
if(NOT IS_ABSOLUTE "${VEXILO_QUADMATH}")
  message(FATAL_ERROR "libquadmath.dll.a of ${CMAKE_CXX_COMPILER} not found")
endif()
# Beside every program of the build, where Windows (and Wine) looks first.
foreach(dir bin tests fuzz tools)
  file(COPY ${VEXILO_RUNTIME_DLLS} DESTINATION ${CMAKE_BINARY_DIR}/${dir})
endforeach()
