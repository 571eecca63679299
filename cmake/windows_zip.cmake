# The Windows programs packed as one zip (build-windows/vexilo-VERSION-windows.zip,
# made by `make windows`): the programs, the installer and the dialog library
# without their debugging information, the DLLs of GCC's libraries they load
# (cmake/windows.cmake), the icon, the licence and a short README. The
# unpacked folder is the installer's medium.
set(VEXILO_ZIP_DIR ${CMAKE_BINARY_DIR}/zip/vexilo-${PROJECT_VERSION}-windows)
set(VEXILO_ZIP ${CMAKE_BINARY_DIR}/vexilo-${PROJECT_VERSION}-windows.zip)
set(zip_programs vexilo vexilo-drive instdlgs vexilo-setup vexilo-setup-drive)
set(zip_commands)
foreach(t ${zip_programs})
  list(APPEND zip_commands COMMAND ${CMAKE_STRIP} --strip-debug -o
       ${VEXILO_ZIP_DIR}/$<TARGET_FILE_NAME:${t}> $<TARGET_FILE:${t}>)
endforeach()
add_custom_command(
  OUTPUT ${VEXILO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VEXILO_ZIP_DIR} ${VEXILO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXILO_ZIP_DIR}
  ${zip_commands}
  COMMAND ${CMAKE_COMMAND} -E copy ${VEXILO_RUNTIME_DLLS} ${VEXILO_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${VEXILO_ZIP_DIR}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/vexilo.ico ${VEXILO_ZIP_DIR}/vexilo.ico
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
          ${VEXILO_ZIP_DIR}/README.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/zip ${CMAKE_COMMAND} -E tar cf
          ${VEXILO_ZIP} --format=zip vexilo-${PROJECT_VERSION}-windows
  DEPENDS ${zip_programs} ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
          ${CMAKE_SOURCE_DIR}/resources/vexilo.ico
  COMMENT "Packing ${VEXILO_ZIP}")
add_custom_target(windows-zip ALL DEPENDS ${VEXILO_ZIP})
