# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb (scripts/package builds it): Debian's names and sections, dependencies computed from
# the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zr518)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ZR518 programming software developers")
set(CPACK_PACKAGE_CONTACT "${ZR518_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the ZR518 handheld radio")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZR518_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZR518_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins (X11, Wayland) are only recommended by libqt6gui6, and the window does not
# open without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads the whole configuration memory of a ZR518 handheld two-way radio over a
serial programming cable, edits its memory channels, VFO and options, keeps
the result in data files (.dat) and writes it back to the radio.

The package holds the desktop program (zr518, English and Chinese), the
command-line tool zr518-cli for batch work and CSV channel lists, and the
radio simulator zr518-radio-sim for trying everything without a radio. A
udev rule gives the user of the desktop session access to USB programming
cables (CH340, PL2303, CP210x, FTDI) without joining the dialout group.")

include(CPack)
