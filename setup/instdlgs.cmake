# vexilo_add_instdlgs(TARGET): INSTDLGS, the installer's dialog library, as
# the shared library TARGET (libinstdlgs.so). It links nothing of ours: the
# window-system and toolkit calls stay undefined and are resolved from the
# program that loads it, which exports them. Only the seven names of
# exports.map are exported. The setup build makes it; the fuzz build, which
# makes nothing of setup/, makes its own instrumented copy.
set(INSTDLGS_DIR ${CMAKE_CURRENT_LIST_DIR})
function(vexilo_add_instdlgs target)
  set(sources library.cpp dialog_events.cpp info_dialogs.cpp confirm_dialog.cpp edit_dialog.cpp)
  list(TRANSFORM sources PREPEND ${INSTDLGS_DIR}/)
  add_library(${target} SHARED ${sources})
  vexilo_add_resources(${target} ${INSTDLGS_DIR}/instdlgs.rc INSTDLGS InstdlgsResources)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME instdlgs
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${INSTDLGS_DIR}/exports.map)
  if(WIN32)
    # INSTDLGS.DLL: the seven names of instdlgs.def exported, the host's
    # calls taken from the program that loads it (host_imports_win32.cpp).
    target_sources(${target} PRIVATE ${INSTDLGS_DIR}/host_imports_win32.cpp
                                     ${INSTDLGS_DIR}/host_module_win32.cpp ${INSTDLGS_DIR}/instdlgs.def)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME INSTDLGS PREFIX "" SUFFIX ".DLL"
                                               LINK_DEPENDS ${INSTDLGS_DIR}/instdlgs.def)
    vexilo_windows_resources(${target} INSTDLGS.DLL "Vexilo installer dialogs" VFT_DLL)
  else()
    target_link_options(${target} PRIVATE "LINKER:--version-script=${INSTDLGS_DIR}/exports.map")
  endif()
endfunction()

# vexilo_instdlgs_host(TARGET LIBRARY): TARGET is a program that loads the
# library target LIBRARY: every object of the platform library is linked in
# and its symbols are exported, as a DLL's imports are there whatever it
# calls.
function(vexilo_instdlgs_host target library)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE
    "LINKER:--whole-archive" "$<TARGET_FILE:vexplatform>" "LINKER:--no-whole-archive")
  if(WIN32)
    target_link_options(${target} PRIVATE "LINKER:--export-all-symbols")
  endif()
  add_dependencies(${target} ${library})
endfunction()
