# Makes the Debian package from the build and checks what it holds and what it
# asks for, and that the desktop entry and the metainfo pass their validators.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DOUT=... -P PackageCheck.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${out}")
endif()
file(GLOB packages "${OUT}/zelk_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one zelk_*.deb in ${OUT}, found: ${packages}")
endif()

# The files, each where Debian looks for it.
execute_process(COMMAND dpkg-deb -c "${packages}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
foreach(path
    ./usr/bin/zelk ./usr/bin/zelk-convert ./usr/share/zelk/zelkman.html
    ./usr/share/applications/zelk.desktop
    ./usr/share/icons/hicolor/16x16/apps/zelk.png ./usr/share/icons/hicolor/48x48/apps/zelk.png
    ./usr/share/icons/hicolor/256x256/apps/zelk.png
    ./usr/share/man/man1/zelk.1 ./usr/share/man/man1/zelk-convert.1
    ./usr/share/man/ja/man1/zelk.1 ./usr/share/man/ja/man1/zelk-convert.1
    ./usr/share/metainfo/jp.example.ruma.zelk.metainfo.xml)
  string(REPLACE "." "\\." pattern "${path}")
  if(NOT listing MATCHES " ${pattern}\n")
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()
# Nothing outside /usr, and nothing of the build or the tests.
string(REGEX MATCHALL "[^ \n]+\n" paths "${listing}")
foreach(path ${paths})
  string(STRIP "${path}" path)
  if(NOT path MATCHES "^\\./usr/" OR path MATCHES "test|bench|\\.a$|\\.h$")
    message(FATAL_ERROR "the package should not hold ${path}")
  endif()
endforeach()

# The control fields.
execute_process(COMMAND dpkg-deb -f "${packages}" Package Version Depends Maintainer
                OUTPUT_VARIABLE control)
foreach(field "Package: zelk" "Version: 1.0.0" "Maintainer: RUMA <ruma@example.jp>")
  string(FIND "${control}" "${field}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "control lacks ${field}:\n${control}")
  endif()
endforeach()
string(REGEX MATCH "Depends: ([^\n]*)" depends "${control}")
string(REPLACE ", " ";" depends "${CMAKE_MATCH_1}")
foreach(package libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n
                libglib2.0-0 fonts-ipafont-gothic xdg-utils)
  list(FIND depends ${package} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Depends lacks ${package}: ${depends}")
  endif()
endforeach()
if(NOT depends MATCHES "(^|;)libicu[0-9]+(;|$)")
  message(FATAL_ERROR "Depends lacks ICU: ${depends}")
endif()

# The validators, on the files as packaged.
set(unpacked "${OUT}/unpacked")
execute_process(COMMAND dpkg-deb -x "${packages}" "${unpacked}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
execute_process(COMMAND desktop-file-validate "${unpacked}/usr/share/applications/zelk.desktop"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate (${result}): ${out}")
endif()
set(metainfo "${unpacked}/usr/share/metainfo/jp.example.ruma.zelk.metainfo.xml")
execute_process(COMMAND appstreamcli validate --no-net --pedantic "${metainfo}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate (${result}): ${out}")
endif()

# The screenshot the metainfo shows is the repository's, of the size it says.
file(READ "${metainfo}" xml)
if(NOT xml MATCHES "<image type=\"source\" width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/(main-window\\.png)</image>")
  message(FATAL_ERROR "the metainfo names no main window screenshot")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
set(shot "${SOURCE_DIR}/packaging/screenshots/${CMAKE_MATCH_3}")
file(READ "${shot}" header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 8 pngWidth)
string(SUBSTRING "${header}" 40 8 pngHeight)
math(EXPR pngWidth "0x${pngWidth}")
math(EXPR pngHeight "0x${pngHeight}")
if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT pngWidth EQUAL width OR NOT pngHeight EQUAL height)
  message(FATAL_ERROR "${shot} is no ${width} x ${height} PNG (${pngWidth} x ${pngHeight})")
endif()
message(STATUS "package ${packages} checked")
