# Packaging: what `cmake --install` lays out (the programs, the desktop
# entry, the icon theme's images, the AppStream metainfo, the help pages and
# the manual pages), the same share/ files staged in the build tree (where
# the installer vexilo-setup takes them from), and the Debian package that
# `make package` builds with CPack.
include(GNUInstallDirs)

set(VEXILO_STAGED_SHARE ${CMAKE_BINARY_DIR}/share)
set(VEXILO_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# --- the icon theme's images, derived from the program icon ------------------
set(VEXILO_ICON_SIZES 16 32 64 128)
set(VEXILO_ICON_PNGS)
if(VEXILO_QT)
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(vexilo-icon-png ${VEXILO_PACKAGING}/icon_png.cpp)
  target_link_libraries(vexilo-icon-png PRIVATE Qt6::Gui)
  set_target_properties(vexilo-icon-png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  foreach(size ${VEXILO_ICON_SIZES})
    set(dir ${VEXILO_STAGED_SHARE}/icons/hicolor/${size}x${size}/apps)
    add_custom_command(
      OUTPUT ${dir}/vexilo.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:vexilo-icon-png> ${CMAKE_SOURCE_DIR}/resources/vexilo.ico ${size}
              ${dir}/vexilo.png
      DEPENDS vexilo-icon-png ${CMAKE_SOURCE_DIR}/resources/vexilo.ico
      COMMENT "Deriving the ${size}x${size} icon")
    list(APPEND VEXILO_ICON_PNGS ${dir}/vexilo.png)
  endforeach()
endif()

# --- share/ in the build tree: help pages and icons --------------------------
# The help pages are copied at every build, so that new pages come along.
add_custom_target(vexilo-share ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXILO_STAGED_SHARE}/vexilo/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/help
          ${VEXILO_STAGED_SHARE}/vexilo/help
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/resources/vexilo.ico
          ${VEXILO_STAGED_SHARE}/vexilo/vexilo.ico
  DEPENDS ${VEXILO_ICON_PNGS}
  COMMENT "Staging the help pages and icons in share/")

# --- the installed tree ------------------------------------------------------
set(VEXILO_INSTALLED_PROGRAMS vexilo-drive)
if(VEXILO_QT)
  list(PREPEND VEXILO_INSTALLED_PROGRAMS vexilo)
endif()
install(TARGETS ${VEXILO_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VEXILO_PACKAGING}/com.quorvane.Vexilo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VEXILO_PACKAGING}/com.quorvane.Vexilo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(VEXILO_QT)
  foreach(size ${VEXILO_ICON_SIZES})
    install(FILES ${VEXILO_STAGED_SHARE}/icons/hicolor/${size}x${size}/apps/vexilo.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vexilo/help)
install(FILES ${VEXILO_PACKAGING}/man/vexilo.1 ${VEXILO_PACKAGING}/man/vexilo-drive.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- the Debian package: make package ----------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexilo)
set(CPACK_PACKAGE_VENDOR Quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RPN scientific desktop calculator")
set(CPACK_PACKAGE_DESCRIPTION
  "Vexilo is a scientific calculator that works in Reverse Polish Notation, with\n"
  "complex numbers, storage registers, four bases, statistics, conversions and\n"
  "keystroke programs. vexilo-drive runs it without a display, from a script.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vexilo developers <vexilo@quorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt, the C++ run time) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
