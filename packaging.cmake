# Debian packages of the app (multiplos) and of the platform service
# (velkaria-server), made by `cpack` in the build folder. Their library
# dependencies are found by dpkg-shlibdeps; what it cannot see is named here:
# the fonts, which the app finds through fontconfig, and librsvg and libcurl,
# which it opens only when it first needs them.
#
# lintian (Debian 12's, tests/packaging/lintian.sh) finds no error and no
# warning in them. What `lintian --pedantic` still says, as information:
# - binary-has-unneeded-section .comment: CPack strips with plain `strip`,
#   which keeps the compiler's version note (a few hundred bytes).
# - package-contains-documentation-outside-usr-share-doc: the lesson pages,
#   question statements and credits under /usr/share/multiplos/layout are
#   what the app shows, read at run time, not documentation.
# - spelling-error-in-binary registerD: a piece of a mangled C++ name.
# - package-supports-alternative-init-but-no-init.d-script: the service is
#   run by systemd only; under another init it is started by hand.
# One warning is overridden (data/lintian/): initial-upload-closes-no-bugs,
# since these packages are never uploaded to Debian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME multiplos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Múltiplos e Divisores developers")
set(CPACK_PACKAGE_CONTACT "Múltiplos e Divisores developers <developers@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app)
if(TARGET velkaria-server)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# 1.0.0-1: the packaging's first revision of version 1.0.0, whose changelog
# is changelog.Debian.gz (data/debian-changelog.in).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE multiplos)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MULTIPLOS_SITE_URL}")
# Each package's description starts with its own synopsis. CPack would put
# this summary in front of both unless it is CPack's own default. CPack
# indents the extended description's lines and turns an empty line into
# " ."; a ";" would split the text as a CMake list, so there is none.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_APP_PACKAGE_NAME multiplos)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION education)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-sil-andika, fonts-dejavu-core, librsvg2-2, libcurl4")
set(CPACK_DEBIAN_APP_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/data/debian-app/conffiles")
set(CPACK_DEBIAN_APP_DESCRIPTION "maths activities on multiples and divisors, in Portuguese
Múltiplos e Divisores is a maths app for pupils of about 10 to 12:
divisibility rules, divisors and multiples, the greatest common divisor
and the least common multiple, in review lessons, generated exercises and
thirty questions, all in European Portuguese. It is played with a
pointer, a touch screen or the keyboard alone, and prints worksheets of
its exercises with their answer key.

A pupil may log in to a learning platform that keeps their progress. The
platform's address for every user of the computer is in
/etc/multiplos/settings.json, which points at the service of the package
velkaria-server on the same computer until IT points it at the school's.

SPDX-License-Identifier: GPL-3.0-or-later AND CC-BY-SA-4.0")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velkaria-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/data/debian-server/postinst;${PROJECT_SOURCE_DIR}/data/debian-server/prerm;${PROJECT_SOURCE_DIR}/data/debian-server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "stand-in learning-platform service for the app Múltiplos e Divisores
The service the app multiplos logs in to: it keeps the pupils' logins,
registrations and answer reports, and serves the teachers' pages, where
a teacher sees each class's progress. Its data is one SQLite file in
/var/lib/velkaria-server (or a PostgreSQL database that several instances
share).

It runs under systemd as its own system user, velkaria, and listens on
127.0.0.1:8765, where the app's package looks for it. A TLS proxy in
front of it serves a school's network.

SPDX-License-Identifier: GPL-3.0-or-later")

include(CPack)
