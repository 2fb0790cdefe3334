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
set(CPACK_PACKAGE_VERSION "${ZELK_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://ruma.example.jp/)
# The libraries the programs link come from the programs themselves
# (dpkg-shlibdeps, with the versions their symbols need). What no link shows
# is added by hand: Qt's platform plugins and Japanese translations of the Qt
# the program was built with, the IPA Gothic fonts that stand in for MS
# Gothic, and xdg-open. A Wayland session without Xwayland needs Qt's Wayland
# plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ZELK_QT_VERSION "${Qt6Core_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins (>= ${ZELK_QT_VERSION}), qt6-translations-l10n, fonts-ipafont-gothic, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland (>= ${ZELK_QT_VERSION})")
# The programs lose their symbols and the sections that only the build needs
# (StripPackage.cmake, run on the files about to be packed).
set(CPACK_STRIP_FILES OFF)
set(CPACK_ZELK_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripPackage.cmake")
include(CPack)
