# Debian packages of the app (multiplos) and of the platform service
# (velkaria-server), made by `cpack` in the build folder. Their library
# dependencies are found by dpkg-shlibdeps; what it cannot see is named here:
# the fonts, which the app finds through fontconfig, and librsvg and libcurl,
# which it opens only when it first needs them.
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MULTIPLOS_SITE_URL}")

set(CPACK_DEBIAN_APP_PACKAGE_NAME multiplos)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION education)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-sil-andika, fonts-dejavu-core, librsvg2-2, libcurl4")
set(CPACK_DEBIAN_APP_DESCRIPTION "maths activities on multiples and divisors (Portuguese)
 Múltiplos e Divisores is a maths app for pupils of about 10 to 12: divisibility
 rules, divisors and multiples, the greatest common divisor and the least common
 multiple, in review lessons, generated exercises and thirty questions, all in
 European Portuguese. It is played with a pointer, a touch screen or the
 keyboard alone.
 .
 SPDX-License-Identifier: GPL-3.0-or-later AND CC-BY-SA-4.0")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velkaria-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${PROJECT_SOURCE_DIR}/data/debian-server/postinst;${PROJECT_SOURCE_DIR}/data/debian-server/prerm;${PROJECT_SOURCE_DIR}/data/debian-server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "stand-in learning-platform service for Múltiplos e Divisores
 Keeps pupils' progress for the app: logins, registrations, answer reports and
 the teacher's pages, over SQLite. Runs under systemd as its own user, with its
 data in /var/lib/velkaria-server, listening on loopback by default.
 .
 SPDX-License-Identifier: GPL-3.0-or-later")

include(CPack)
