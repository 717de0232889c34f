# Install rules and the Debian package. The layout is the usual one: the binary in bin/, its
# assets in share/brainfall/ (the binary finds them from its own location), the desktop entry,
# the icon and the AppStream metadata where desktops and software centres look for them.
include(GNUInstallDirs)

install(TARGETS brainfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRAINFALL_ASSETS_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brainfall
    PATTERN .data.stamp EXCLUDE)
foreach(size IN LISTS BRAINFALL_ICON_SIZES)
    install(FILES ${BRAINFALL_ICONS_OUT}/hicolor/${size}x${size}/apps/${BRAINFALL_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${BRAINFALL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${BRAINFALL_APP_ID}.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/${BRAINFALL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BRAINFALL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page (man 6 brainfall), compressed as Debian keeps them; -n leaves the date out, so
# the same source makes the same file.
configure_file(${PROJECT_SOURCE_DIR}/packaging/brainfall.6 ${CMAKE_BINARY_DIR}/packaging/brainfall.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/brainfall.6.gz
    COMMAND gzip -9 -n -f -k ${CMAKE_BINARY_DIR}/packaging/brainfall.6
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/brainfall.6
    COMMENT "Compressing the manual page" VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/brainfall.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/brainfall.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME brainfall)
set(CPACK_PACKAGE_VENDOR "The Brainfall developers")
set(CPACK_PACKAGE_CONTACT "The Brainfall developers <brainfall@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D quiz game: answer right or the trap springs")
set(CPACK_PACKAGE_DESCRIPTION "You and a handful of computer opponents stand on trap platforms; \
a wrong answer springs the trap under whoever gave it. Outlast every opponent to win the level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the binary links are found by dpkg-shlibdeps; what it loads at run time
# by name is listed here: the interface font, the GL and EGL dispatchers that SDL and libepoxy
# open (the drivers behind them are the system's), and SDL2_mixer, opened for the sound device.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1, libsdl2-mixer-2.0-0")
# The faces for the scripts DejaVu Sans lacks (Chinese and Japanese; Korean; the scripts of India,
# South-East Asia and Ethiopia): without them names in those scripts show as replacement marks,
# but the game plays.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, fonts-nanum, fonts-noto-core")
include(CPack)
