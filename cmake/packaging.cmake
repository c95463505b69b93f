# Installs the manual pages and the package documents next to the two programs, and describes the
# Debian package that `cpack -G DEB` builds from the same install rules.

include(GNUInstallDirs)

set(DIRKA_MAN1_DIR ${CMAKE_INSTALL_MANDIR}/man1)

# One page describes both programs; dirka-across.1 is a link to it so `man dirka-across` finds it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/dirka.1 DESTINATION ${DIRKA_MAN1_DIR})
install(CODE "
  set(man1 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DIRKA_MAN1_DIR}\")
  file(REMOVE \"\${man1}/dirka-across.1\")
  file(CREATE_LINK dirka.1 \"\${man1}/dirka-across.1\" SYMBOLIC)
  message(STATUS \"Installing: \${man1}/dirka-across.1 -> dirka.1\")
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME dirka)
set(CPACK_PACKAGE_VENDOR "The DIRKA maintainers")
set(CPACK_PACKAGE_CONTACT "DIRKA maintainers <maintainers@users.noreply.c-seed-1eb11b1a.example>"
  CACHE STRING "Maintainer of the packages built by CPack")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "directory lister with cluster waste and free-space alarms")
set(CPACK_PACKAGE_DESCRIPTION
  "dirka lists one directory on an 80-column text screen, or to a file or a\n\
printer: the entries matching a DOS-style file spec or a *text* pattern,\n\
sorted by one of seven keys, one per line or in two, three or five columns,\n\
with a summary of the bytes used, allocated, wasted by cluster rounding and\n\
free on the disk. Figures past their thresholds blink and ring the bell.\n\
The package holds two programs: dirka fills its column layouts down the\n\
columns and dirka-across fills them across the lines. Their built-in\n\
settings are kept inside the executables; the setup menus save each\n\
user's own settings in ~/.config/dirka.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing on the default destination uses lp and lpstat.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)

# Debian wants the manual pages and the changelog of a native package compressed with gzip -9n,
# while a plain `cmake --install` keeps the page as it is; the staged tree is compressed here.
set(DIRKA_DEB_RELEASE_DATE "Tue, 22 Dec 2026 00:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(CPACK_DIRKA_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog)
set(CPACK_DIRKA_MAN1_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${DIRKA_MAN1_DIR})
set(CPACK_DIRKA_DOC_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
# CPack hands only CPACK_* variables to the script, hence the names above.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_staging.cmake)

include(CPack)
