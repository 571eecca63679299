# The build's own compilers (resources, help pages) in a cross build: the
# programs of the native build in VEXILO_HOST_TOOLS (its tools/ directory),
# which run here while the programs built here run on Windows.
set(VEXILO_HOST_TOOLS "${CMAKE_SOURCE_DIR}/build/tools" CACHE PATH
    "The tools/ directory of a native build, whose vexilo-rc and vexilo-helpc compile resources")
foreach(tool vexilo-rc vexilo-helpc)
  if(NOT EXISTS ${VEXILO_HOST_TOOLS}/${tool})
    message(FATAL_ERROR "${VEXILO_HOST_TOOLS}/${tool} is missing: build the native tree first")
  endif()
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${VEXILO_HOST_TOOLS}/${tool})
endforeach()
