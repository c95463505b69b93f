# Installs the manual pages, the shell completions and the package documents next to the two
# programs, and describes the Debian package that `cpack -G DEB` builds from the same install rules.

include(GNUInstallDirs)

set(DIRKA_MAN1_DIR ${CMAKE_INSTALL_MANDIR}/man1)

# The page carries the project's version and release date.
set(DIRKA_RELEASE_DATE 2026-12-22)
set(DIRKA_DEB_RELEASE_DATE "Tue, 22 Dec 2026 00:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/docs/dirka.1.in ${PROJECT_BINARY_DIR}/dirka.1 @ONLY)

# Installs a link from the second name to the first, so that the second program finds the same file.
function(dirka_install_link destination target name)
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}\")
    file(REMOVE \"\${dir}/${name}\")
    file(CREATE_LINK ${target} \"\${dir}/${name}\" SYMBOLIC)
    message(STATUS \"Installing: \${dir}/${name} -> ${target}\")
  ")
endfunction()

# One page describes both programs; dirka-across.1 is a link to it so `man dirka-across` finds it.
install(FILES ${PROJECT_BINARY_DIR}/dirka.1 DESTINATION ${DIRKA_MAN1_DIR})
dirka_install_link(${DIRKA_MAN1_DIR} dirka.1 dirka-across.1)

# bash-completion loads the file named after the command; zsh reads _dirka for both names. zsh
# looks for packaged completions (prefix /usr) in vendor-completions, for those of /usr/local or
# another prefix in site-functions.
set(DIRKA_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/completions/dirka.bash DESTINATION ${DIRKA_BASH_COMPLETION_DIR}
  RENAME dirka)
dirka_install_link(${DIRKA_BASH_COMPLETION_DIR} dirka dirka-across)
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"(^|/)usr$\")
    set(zsh_dir vendor-completions)
  else()
    set(zsh_dir site-functions)
  endif()
  file(INSTALL \"${PROJECT_SOURCE_DIR}/completions/_dirka\"
    DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zsh_dir}\")
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME dirka)
set(CPACK_PACKAGE_VENDOR "The DIRKA developers")
set(CPACK_PACKAGE_CONTACT "DIRKA developers <dirka@example.org>"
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
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(CPACK_DIRKA_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog)
set(CPACK_DIRKA_MAN1_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${DIRKA_MAN1_DIR})
set(CPACK_DIRKA_DOC_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
# CPack hands only CPACK_* variables to the script, hence the names above.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_staging.cmake)

include(CPack)
