# The Debian package: `cpack -G DEB` in the built build folder makes
# zelk_<version>_<arch>.deb, installing into /usr. Packaging (and `make
# install`) takes the programs as built and does not go over the whole build
# again first: the README builds before it packages.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VENDOR RUMA)
set(CPACK_PACKAGE_CONTACT "RUMA <ruma@example.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turn Favorites and browser bookmarks into HTML link pages")
# A Debian package states its description in English; its Japanese is the
# metainfo's (share/metainfo/), which software centres show.
set(CPACK_PACKAGE_DESCRIPTION
    "ZELK turns an Internet Explorer Favorites folder, a tree of Internet\n\
shortcut (.url) files, or a browser's bookmarks into static HTML link pages\n\
in Shift-JIS, byte for byte as the original Windows program wrote them. It\n\
reads Firefox's bookmarks, those of the Chromium family (Chromium, Google\n\
Chrome, Microsoft Edge, Brave, Vivaldi) and exported bookmark files\n\
(bookmarks.html). zelk is the desktop program, whose interface follows the\n\
desktop's language (Japanese or English); zelk-convert makes the same pages\n\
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
