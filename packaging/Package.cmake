# The Debian package: `cpack -G DEB` in the built build folder makes
# zelk_<version>_<arch>.deb, installing into /usr. Packaging (and `make
# install`) takes the programs as built and does not go over the whole build
# again first: the README builds before it packages.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VENDOR RUMA)
set(CPACK_PACKAGE_CONTACT "RUMA <ruma@example.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turn Internet Explorer favorites into HTML link pages")
set(CPACK_PACKAGE_DESCRIPTION
    "ZELK turns an Internet Explorer Favorites folder, a tree of Internet\n\
shortcut (.url) files, into static HTML link pages in Shift-JIS, byte for\n\
byte as the original Windows program wrote them. zelk is the desktop\n\
program (Japanese user interface); zelk-convert makes the same pages\n\
without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ruma.example.jp/)
# What the programs need at run time on Debian 12: Qt's widgets with its X11
# and Wayland platform plugins and its Japanese translations, ICU, GLib/GIO,
# the IPA Gothic fonts that stand in for MS Gothic, and xdg-open.
string(REGEX MATCH "^[0-9]+" ZELK_ICU_MAJOR "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, qt6-qpa-plugins, \
qt6-translations-l10n, libicu${ZELK_ICU_MAJOR}, libglib2.0-0, fonts-ipafont-gothic, xdg-utils")
# The programs without their debugging symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
