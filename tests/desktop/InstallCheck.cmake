# Installs the build into a fresh prefix and checks that the desktop entry and
# the program icon land where a desktop looks for them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(entry "${PREFIX}/share/applications/zelk.desktop")
foreach(path
    "${PREFIX}/bin/zelk"
    "${entry}"
    "${PREFIX}/share/icons/hicolor/16x16/apps/zelk.png"
    "${PREFIX}/share/icons/hicolor/32x32/apps/zelk.png"
    "${PREFIX}/share/icons/hicolor/48x48/apps/zelk.png"
    "${PREFIX}/share/icons/hicolor/256x256/apps/zelk.png")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# A PNG of the size its folder names.
file(READ "${PREFIX}/share/icons/hicolor/48x48/apps/zelk.png" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000003000000030$")
  message(FATAL_ERROR "48x48/apps/zelk.png is no 48 x 48 PNG: ${header}")
endif()

file(STRINGS "${entry}" lines ENCODING UTF-8)
foreach(expected
    "[Desktop Entry]" "Type=Application" "Exec=zelk" "Icon=zelk" "Categories=Utility;"
    "Name=ZELK Favorites to HTML" "Name[ja]=ZELK お気に入りHTML変換"
    "Comment=Turn Favorites and browser bookmarks into HTML link pages"
    "Comment[ja]=IEのお気に入りをHTMLﾌｧｲﾙに変換する"
    "Keywords=favorites;bookmarks;links;HTML;Firefox;Chromium;"
    "Keywords[ja]=お気に入り;ブックマーク;リンク集;HTML;")
  list(FIND lines "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "zelk.desktop lacks the line: ${expected}")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE valid
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT valid EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
# The user service of the watch, away from /usr under share/systemd/user.
include("${CMAKE_CURRENT_LIST_DIR}/ServiceVerify.cmake")
zelk_verify_service("${PREFIX}/share/systemd/user/zelk-watch.service" "${PREFIX}/bin/zelk-convert")
message(STATUS "installed into ${PREFIX}")
