# The Debian package, built with CPack (scripts/package.sh): the program in
# /usr/bin, the man page compressed in /usr/share/man/man1, the README, the
# copyright file, the changelog and the unattended examples in
# /usr/share/doc/vorlix, the bash completion where bash-completion looks for
# it, and the shared libraries the program needs declared as its
# dependencies.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlix)
# The program's own version text (vorlix --version), with the package's
# revision after it.
set(CPACK_PACKAGE_VERSION 1.32E)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_VENDOR "The VORLIX Developers")
set(CPACK_PACKAGE_CONTACT "The VORLIX Developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The VORLIX Developers <vorlix-developers@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delete the files that match a mask and are old enough")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "VORLIX is a text-mode file clean-up utility for terminals, scripts and\n"
       "cron jobs. It deletes the files that match a mask (such as *.tmp) and\n"
       "whose date is on or before a cut-off date, or that are at least N days\n"
       "old, after one confirmation or with a question for each file, and\n"
       "reports how many files matched, how many were erased and how many bytes\n"
       "were freed. With no parameters it opens a full-screen entry form.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# The package's changelog, which Debian wants in every package whose version
# has a revision: its version filled in from the one above, compressed as the
# man page is.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${PROJECT_BINARY_DIR}/changelog.Debian @ONLY)
set(VORLIX_CHANGELOG ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${VORLIX_CHANGELOG}
                   COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/changelog.Debian
                   DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian
                   VERBATIM)
add_custom_target(vorlix_changelog ALL DEPENDS ${VORLIX_CHANGELOG})
install(FILES ${VORLIX_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Installed files for the package besides the program (src/) and the man
# page (the top-level list).
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-purge.service
              ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-purge.timer
              ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-purge.crontab
              ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-purge@.service
              ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-purge@.timer
              ${PROJECT_SOURCE_DIR}/docs/examples/vorlix-rule-reports.conf
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# bash-completion loads /usr/share/bash-completion/completions/vorlix at the
# first Tab after "vorlix".
install(FILES ${CMAKE_CURRENT_LIST_DIR}/completion/vorlix
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

include(CPack)
