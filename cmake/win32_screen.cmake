# The Windows build's screen (platform/win32/) and what uses it: Windows
# itself under the window system, as the Qt screen is the Linux desktop.
file(GLOB WIN32_SCREEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
list(REMOVE_ITEM WIN32_SCREEN_SOURCES ${CMAKE_SOURCE_DIR}/platform/win32/native_system.cpp)
add_library(vexwin32 STATIC ${WIN32_SCREEN_SOURCES})
target_link_libraries(vexwin32 PUBLIC vexplatform comdlg32 shell32 ole32 gdi32 user32)
target_link_libraries(vexilo-drive PRIVATE vexwin32)

# vexilo_windows_resources(TARGET NAME DESCRIPTION TYPE): the icon, version
# and manifest of a Windows program or DLL (TYPE VFT_APP or VFT_DLL).
enable_language(RC)
function(vexilo_windows_resources target name description type)
  set(RC_NAME ${name})
  set(RC_FILE ${name})
  set(RC_DESCRIPTION ${description})
  set(RC_FILETYPE ${type})
  set(RC_ICON ${CMAKE_SOURCE_DIR}/resources/vexilo.ico)
  set(RC_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_windows.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# --- the desktop program: vexilo.exe, a program of the desktop (no console
# of its own) ---
add_executable(vexilo WIN32 ${CMAKE_SOURCE_DIR}/tools/vexilo/main.cpp)
target_link_libraries(vexilo PRIVATE vexcalc vexwin32 vexoptions)
vexilo_windows_resources(vexilo vexilo.exe "Vexilo RPN scientific calculator" VFT_APP)
vexilo_windows_resources(vexilo-drive vexilo-drive.exe "Vexilo driven by a script" VFT_APP)
