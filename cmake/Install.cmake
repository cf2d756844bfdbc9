# What `cmake --install` puts under the prefix, as a distribution packages the
# address book: the program, its help page, its icons, a desktop entry and an
# AppStream description. setup.run is not installed: it is the per-user
# installer that copies a dist/ folder into the home folder, and has no use
# once a package manager owns the installation.

include(GNUInstallDirs)

set(KAVEL_APP_ID io.github.kavel.Kavel)
set(KAVEL_LINUX_RESOURCES ${PROJECT_SOURCE_DIR}/resources/linux)
set(KAVEL_ICON_PNG_SIZE 128)

install(TARGETS kavel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/resources/installer/kavel.html
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kavel)

install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
  RENAME ${KAVEL_APP_ID}.svg)

set(kavel_icon_png ${CMAKE_BINARY_DIR}/install/${KAVEL_APP_ID}.png)
add_custom_command(OUTPUT ${kavel_icon_png}
  COMMAND render_icon ${PROJECT_SOURCE_DIR}/resources/icons/app.svg ${kavel_icon_png} ${KAVEL_ICON_PNG_SIZE}
  DEPENDS render_icon ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
  VERBATIM)
add_custom_target(kavel_install_icon ALL DEPENDS ${kavel_icon_png})
install(FILES ${kavel_icon_png}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${KAVEL_ICON_PNG_SIZE}x${KAVEL_ICON_PNG_SIZE}/apps)

install(FILES ${KAVEL_LINUX_RESOURCES}/${KAVEL_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)

install(FILES ${KAVEL_LINUX_RESOURCES}/${KAVEL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
