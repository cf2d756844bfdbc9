# `cmake --build build --target package` makes a Debian package of what
# Install.cmake installs, under /usr, as a distribution would: the program
# keeps its users' books in their data folders, since it cannot write /usr/bin.
# The libraries it needs become its dependencies through dpkg-shlibdeps
# (dpkg-dev); what it only loads or starts at run time is recommended. It
# carries the copyright file and changelog Debian asks of every package, so
# lintian finds no error in it.

set(KAVEL_DEBIAN_RESOURCES ${PROJECT_SOURCE_DIR}/resources/debian)

install(FILES ${KAVEL_DEBIAN_RESOURCES}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kavel)

# Debian keeps a package's changelog compressed, without a time stamp in the
# compressed file so that two builds give the same package.
set(kavel_changelog ${CMAKE_BINARY_DIR}/install/changelog.gz)
add_custom_command(OUTPUT ${kavel_changelog}
  COMMAND gzip -9 -n -c ${KAVEL_DEBIAN_RESOURCES}/changelog > ${kavel_changelog}
  DEPENDS ${KAVEL_DEBIAN_RESOURCES}/changelog
  VERBATIM)
add_custom_target(kavel_changelog ALL DEPENDS ${kavel_changelog})
install(FILES ${kavel_changelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kavel)

set(kavel_manual_page ${CMAKE_BINARY_DIR}/install/kavel.1.gz)
add_custom_command(OUTPUT ${kavel_manual_page}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/resources/linux/kavel.1 > ${kavel_manual_page}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/linux/kavel.1
  VERBATIM)
add_custom_target(kavel_manual_page ALL DEPENDS ${kavel_manual_page})
install(FILES ${kavel_manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Kavel developers <support@kavel.example.org>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Japanese personal address book keeping Shift_JIS files
Kavel keeps people and their groups, with addresses, phone numbers, mail
addresses, home pages and memos, in Shift_JIS (code page 932) files of the
same format, byte for byte, as the Windows program they come from, so years
of addresses stay usable. It works offline. Each user's book lives in
~/.local/share/kavel.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kavel.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-ipafont-gothic | fonts-japanese-gothic, qt6-translations-l10n, qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
