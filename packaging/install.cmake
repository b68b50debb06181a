# Installation and the Debian package (`make package`).
# Layout under the prefix:
#   bin/quillon                     the launcher (starts the program in the user's data folder)
#   libexec/quillon/quillon         the program itself
#   share/quillon/GLP.icc           the Lab profile the launcher copies into the data folder
#   share/applications, share/icons/hicolor, share/metainfo: menu entry, icon, AppStream data
#   share/man/man1                  quillon(1), quillon-gamut(1), gzipped
#   share/doc/quillon               the licence (Debian's copyright format) and changelog
#   share/lintian/overrides/quillon the one lintian warning that does not apply here
include(GNUInstallDirs)

set(QUILLON_APP_ID io.github.quillon.Quillon)
set(QUILLON_HOMEPAGE "https://github.com/quillon/quillon" CACHE STRING "Project home page (AppStream)")
set(QUILLON_SCREENSHOT_URL "https://raw.githubusercontent.com/quillon/quillon/main/docs/screenshot.png"
  CACHE STRING "Screenshot shown by software centres (AppStream)")
set(QUILLON_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QUILLON_PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)

# The launcher finds the program and GLP.icc relative to itself, so the same script works
# under /usr, /usr/local or any --prefix.
file(RELATIVE_PATH QUILLON_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBEXECDIR}/quillon/quillon)
file(RELATIVE_PATH QUILLON_BIN_TO_GLP /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/quillon/GLP.icc)
configure_file(${QUILLON_PACKAGING_DIR}/quillon-launcher.sh.in ${QUILLON_PACKAGE_BUILD_DIR}/quillon @ONLY)
configure_file(${QUILLON_PACKAGING_DIR}/${QUILLON_APP_ID}.metainfo.xml.in
  ${QUILLON_PACKAGE_BUILD_DIR}/${QUILLON_APP_ID}.metainfo.xml @ONLY)

# Debian revision of the package built from this version (quillon_<version>-<revision>).
set(QUILLON_DEB_REVISION 1)
set(QUILLON_DEB_VERSION ${PROJECT_VERSION}-${QUILLON_DEB_REVISION})

# Manual pages and the Debian changelog, compressed as Debian policy asks: gzip -9, without
# the name and time stamp (-n), so the package is the same from one build to the next.
find_program(QUILLON_GZIP gzip REQUIRED)
set(QUILLON_MAN_PAGES quillon quillon-gamut)
set(QUILLON_COMPRESSED)
foreach(page IN LISTS QUILLON_MAN_PAGES)
  configure_file(${QUILLON_PACKAGING_DIR}/man/${page}.1.in ${QUILLON_PACKAGE_BUILD_DIR}/man/${page}.1 @ONLY)
  list(APPEND QUILLON_COMPRESSED ${QUILLON_PACKAGE_BUILD_DIR}/man/${page}.1)
endforeach()
configure_file(${QUILLON_PACKAGING_DIR}/debian/changelog.in ${QUILLON_PACKAGE_BUILD_DIR}/doc/changelog.Debian @ONLY)
list(APPEND QUILLON_COMPRESSED ${QUILLON_PACKAGE_BUILD_DIR}/doc/changelog.Debian)
set(QUILLON_COMPRESSED_OUTPUTS)
foreach(file IN LISTS QUILLON_COMPRESSED)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${QUILLON_GZIP} -9nkf ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${file}")
  list(APPEND QUILLON_COMPRESSED_OUTPUTS ${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${QUILLON_COMPRESSED_OUTPUTS})

# Icons for the hicolor theme, scaled from the icon make_about_pictures draws.
set(QUILLON_ICON_SIZES 48 64 128 256)
set(QUILLON_ICON_DIR ${QUILLON_PACKAGE_BUILD_DIR}/icons)
set(QUILLON_ICON_FILES)
foreach(size IN LISTS QUILLON_ICON_SIZES)
  list(APPEND QUILLON_ICON_FILES ${QUILLON_ICON_DIR}/${size}x${size}.png)
endforeach()
add_executable(make_app_icons ${QUILLON_PACKAGING_DIR}/make_app_icons.cpp)
target_link_libraries(make_app_icons PRIVATE Qt6::Gui)
add_custom_command(OUTPUT ${QUILLON_ICON_FILES}
  COMMAND make_app_icons ${CMAKE_BINARY_DIR}/pictures/icon.png ${QUILLON_ICON_DIR} ${QUILLON_ICON_SIZES}
  DEPENDS make_app_icons ${CMAKE_BINARY_DIR}/pictures/icon.png
  COMMENT "Scaling the application icon")
add_custom_target(app_icons ALL DEPENDS ${QUILLON_ICON_FILES})
add_dependencies(app_icons about_pictures)

install(TARGETS quillon RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quillon)
install(PROGRAMS ${QUILLON_PACKAGE_BUILD_DIR}/quillon DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quillon-gamut)
  install(TARGETS quillon-gamut RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${QUILLON_PACKAGE_BUILD_DIR}/man/quillon-gamut.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
# A stripped install (the package) also drops the compilers' .comment notes, as Debian's own
# packages do; objcopy keeps the build id.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program libexec/quillon/quillon bin/quillon-gamut)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${file}\")
      endif()
    endforeach()
  endif()")
install(FILES ${QUILLON_PACKAGE_BUILD_DIR}/man/quillon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLON_PACKAGING_DIR}/debian/copyright ${QUILLON_PACKAGE_BUILD_DIR}/doc/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillon)
install(FILES ${QUILLON_PACKAGING_DIR}/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillon)
install(FILES ${QUILLON_RUN_DIR}/GLP.icc DESTINATION ${CMAKE_INSTALL_DATADIR}/quillon)
install(FILES ${QUILLON_PACKAGING_DIR}/${QUILLON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLON_PACKAGE_BUILD_DIR}/${QUILLON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS QUILLON_ICON_SIZES)
  install(FILES ${QUILLON_ICON_DIR}/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QUILLON_APP_ID}.png)
endforeach()

# Debian package: quillon_<version>-<revision>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLON_DEB_REVISION})
set(CPACK_PACKAGE_CONTACT "The Quillon developers <quillon@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of the color gamuts of ICC profiles in 3D")
# One line per description line (the package's fields wrap at 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quillon shows the gamuts of up to four ICC device profiles (display, input or"
  "output; RGB, CMYK or six colors) together in one rotatable CIELAB view, each"
  "shown or hidden, in its own colors or a solid one, more or less opaque."
  "It gives each gamut's volume, how much of each lies inside the others, and"
  "whether a color, typed in or picked from a named-color profile, lies inside."
  "Profiles are listed from the usual ICC folders or opened from the file"
  "manager. The interface is in English and French."
  "quillon-gamut prints the same figures on the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUILLON_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked, so dpkg-shlibdeps cannot see them: Qt's X11
# platform plugin, Mesa's drivers (software rendering included), the labels' font and Qt's
# translations of its own dialogs and buttons. Qt SVG (the flat views' SVG export) is linked;
# named as well so the package states it whatever dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libgl1-mesa-dri, fonts-liberation, qt6-translations-l10n, libqt6svg6")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# The installed tree (desktop entry, metainfo, icons) and the launcher against a stand-in
# program. Needs desktop-file-utils, appstream and ImageMagick (tools/install-deps.sh).
add_test(NAME install_tree_and_launcher
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_tree_and_launcher PROPERTIES LABELS packaging TIMEOUT 120)

# What opening profiles from a desktop needs (MIME type, window class, manual pages, licence,
# --help without a display, the launch folder). Under Xvfb it also starts the real program;
# xdotool and xprop (tools/install-deps.sh) read its window.
add_test(NAME desktop_integration
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/desktop_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(desktop_integration PROPERTIES LABELS packaging TIMEOUT 180)

# The .deb itself: its documentation files, and lintian's verdict when lintian is installed
# (skipped otherwise).
add_test(NAME debian_package
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/deb_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(debian_package PROPERTIES LABELS packaging TIMEOUT 600 SKIP_RETURN_CODE 77)
