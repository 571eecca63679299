# The Windows build's screen (platform/win32/) and what uses it: Windows
# itself under the window system, as the Qt screen is the Linux desktop.
file(GLOB WIN32_SCREEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
list(REMOVE_ITEM WIN32_SCREEN_SOURCES ${CMAKE_SOURCE_DIR}/platform/win32/native_system.cpp)
add_library(vexwin32 STATIC ${WIN32_SCREEN_SOURCES})
target_link_libraries(vexwin32 PUBLIC vexplatform comdlg32 shell32 ole32 gdi32 user32)
target_link_libraries(vexilo-drive PRIVATE vexwin32)
