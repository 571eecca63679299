# Packaging: what `cmake --install` lays out (the programs, the desktop
# entry, the icon theme's images, the AppStream metainfo, the manual pages,
# the copyright file and the change log), the share/ files staged in the
# build tree (where the installer vexilo-setup takes them from), and the
# Debian package that `make package` builds with CPack. The help pages are
# compiled into the program and are not installed as files.
include(GNUInstallDirs)

set(VEXILO_STAGED_SHARE ${CMAKE_BINARY_DIR}/share)
set(VEXILO_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(VEXILO_PACKAGED ${CMAKE_BINARY_DIR}/packaging)
set(VEXILO_GENERATED ${CMAKE_BINARY_DIR}/generated)
# Who makes the package: its Maintainer, the copyright file's contact and
# the signature of the change log's entries.
set(VEXILO_MAINTAINER "Vexilo developers <vexilo@quorvane.invalid>")

# --- the desktop entry, one template for the package and the installer ------
# The package's entry names the program and its icon as the desktop finds
# them on its paths.
set(VEXILO_ENTRY_EXEC vexilo)
set(VEXILO_ENTRY_TRYEXEC vexilo)
set(VEXILO_ENTRY_ICON ${VEXILO_ICON_NAME})
configure_file(${VEXILO_PACKAGING}/${VEXILO_APP_ID}.desktop.in
               ${VEXILO_PACKAGED}/${VEXILO_APP_ID}.desktop @ONLY)
# The installer's entry: the same text with places for the installed paths.
set(VEXILO_ENTRY_EXEC "{exec}")
set(VEXILO_ENTRY_TRYEXEC "{tryexec}")
set(VEXILO_ENTRY_ICON "{icon}")
configure_file(${VEXILO_PACKAGING}/${VEXILO_APP_ID}.desktop.in
               ${VEXILO_GENERATED}/installer.desktop @ONLY)
file(READ ${VEXILO_GENERATED}/installer.desktop VEXILO_ENTRY_TEMPLATE)
configure_file(${CMAKE_SOURCE_DIR}/cmake/desktop_entry_template.h.in
               ${VEXILO_GENERATED}/desktop_entry_template.h @ONLY)

# --- the metainfo: the homepage and the screenshots' place -------------------
configure_file(${VEXILO_PACKAGING}/${VEXILO_APP_ID}.metainfo.xml.in
               ${VEXILO_PACKAGED}/${VEXILO_APP_ID}.metainfo.xml @ONLY)

# --- the copyright file, in the machine-readable form, from LICENSE ----------
# LICENSE: a title, the copyright line, then the terms; the terms go into
# the file indented by one blank, with "." for an empty line.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE VEXILO_LICENSE)
if(NOT VEXILO_LICENSE MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the terms")
endif()
set(VEXILO_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" VEXILO_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " VEXILO_LICENSE_TEXT " ${VEXILO_LICENSE_TEXT}")
configure_file(${VEXILO_PACKAGING}/copyright.in ${VEXILO_PACKAGED}/copyright @ONLY)

# --- compressed as Debian wants them: the manual pages and the change log ----
set(VEXILO_GZIPPED)
foreach(page vexilo vexilo-drive)
  configure_file(${VEXILO_PACKAGING}/man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
endforeach()
foreach(file man/vexilo.1 man/vexilo-drive.1)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${file}.gz
    COMMAND gzip -9 -n -k -f ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_BINARY_DIR}/${file}
    COMMENT "Compressing ${file}")
  list(APPEND VEXILO_GZIPPED ${CMAKE_BINARY_DIR}/${file}.gz)
endforeach()
configure_file(${VEXILO_PACKAGING}/changelog.in ${VEXILO_PACKAGED}/changelog @ONLY)
add_custom_command(
  OUTPUT ${VEXILO_PACKAGED}/changelog.gz
  COMMAND gzip -9 -n -k -f ${VEXILO_PACKAGED}/changelog
  DEPENDS ${VEXILO_PACKAGED}/changelog
  COMMENT "Compressing the change log")
list(APPEND VEXILO_GZIPPED ${VEXILO_PACKAGED}/changelog.gz)
add_custom_target(vexilo-compressed ALL DEPENDS ${VEXILO_GZIPPED})

# --- the icon theme's images, derived from the program icon ------------------
# 16, 32 and 48 are the icon file's own images; each larger size is one of
# them scaled by whole pixels (vexilo-icon-png), so every size stays sharp.
set(VEXILO_ICON_SIZES 16 32 48 64 96 128 256)
set(VEXILO_ICON_PNGS)
if(VEXILO_QT)
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(vexilo-icon-png ${VEXILO_PACKAGING}/icon_png.cpp
                 ${CMAKE_SOURCE_DIR}/platform/qt/icon_file.cpp)
  target_include_directories(vexilo-icon-png PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(vexilo-icon-png PRIVATE Qt6::Gui)
  set_target_properties(vexilo-icon-png PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  foreach(size ${VEXILO_ICON_SIZES})
    set(dir ${VEXILO_STAGED_SHARE}/icons/hicolor/${size}x${size}/apps)
    add_custom_command(
      OUTPUT ${dir}/vexilo.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND vexilo-icon-png ${CMAKE_SOURCE_DIR}/resources/vexilo.ico ${size} ${dir}/vexilo.png
      DEPENDS vexilo-icon-png ${CMAKE_SOURCE_DIR}/resources/vexilo.ico
      COMMENT "Deriving the ${size}x${size} icon")
    list(APPEND VEXILO_ICON_PNGS ${dir}/vexilo.png)
  endforeach()
endif()

# --- share/ in the build tree: help pages and icons, for the installer -------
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
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
foreach(program ${VEXILO_INSTALLED_PROGRAMS})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
# The driver's Qt screen: the program vexilo-drive becomes for --screen qt.
if(VEXILO_QT)
  install(TARGETS vexilo-drive-qt RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vexilo)
endif()
install(FILES ${VEXILO_PACKAGED}/${VEXILO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VEXILO_PACKAGED}/${VEXILO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(VEXILO_QT)
  foreach(size ${VEXILO_ICON_SIZES})
    install(FILES ${VEXILO_STAGED_SHARE}/icons/hicolor/${size}x${size}/apps/vexilo.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
install(FILES ${CMAKE_BINARY_DIR}/man/vexilo.1.gz ${CMAKE_BINARY_DIR}/man/vexilo-drive.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VEXILO_PACKAGED}/copyright ${VEXILO_PACKAGED}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vexilo)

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VEXILO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# Qt's Wayland platform: on a desktop without XWayland the calculator opens
# its window on the compositor itself.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The libraries the programs link (Qt, the C++ run time) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
