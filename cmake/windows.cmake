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
