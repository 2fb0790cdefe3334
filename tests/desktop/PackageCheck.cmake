# Makes the Debian package from the build and checks what it holds and what it
# asks for, that every paper in it carries the build's version, that the
# desktop entry and the metainfo pass their validators, and that lintian finds
# neither an error nor a warning.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P PackageCheck.cmake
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
    ./usr/share/man/man1/zelk.1.gz ./usr/share/man/man1/zelk-convert.1.gz
    ./usr/share/man/ja/man1/zelk.1.gz ./usr/share/man/ja/man1/zelk-convert.1.gz
    ./usr/share/doc/zelk/copyright ./usr/share/doc/zelk/changelog.gz
    ./usr/share/metainfo/jp.example.ruma.zelk.metainfo.xml
    ./usr/lib/systemd/user/zelk-watch.service)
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

# The control fields. Every library the programs link is a dependency with
# the version its symbols need; what no link shows is added by name.
execute_process(COMMAND dpkg-deb -f "${packages}" Package Version Depends Recommends Maintainer
                OUTPUT_VARIABLE control)
foreach(field "Package: zelk" "Version: ${VERSION}\n" "Maintainer: RUMA <ruma@example.jp>")
  string(FIND "${control}" "${field}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "control lacks ${field}:\n${control}")
  endif()
endforeach()
string(REGEX MATCH "\nDepends: ([^\n]*)" depends "${control}")
set(depends "${CMAKE_MATCH_1}")
foreach(library libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libicu[0-9]+ libglib2\\.0-0
                libxml2 libjson-glib-1\\.0-0 qt6-qpa-plugins)
  if(NOT depends MATCHES "(^|, )${library} \\(>= [0-9][^)]*\\)(,|$)")
    message(FATAL_ERROR "Depends lacks ${library} with a version: ${depends}")
  endif()
endforeach()
foreach(package qt6-translations-l10n fonts-ipafont-gothic xdg-utils)
  if(NOT depends MATCHES "(^|, )${package}(,|$| )")
    message(FATAL_ERROR "Depends lacks ${package}: ${depends}")
  endif()
endforeach()
if(NOT control MATCHES "\nRecommends: qt6-wayland \\(>= [0-9]")
  message(FATAL_ERROR "Recommends lacks qt6-wayland:\n${control}")
endif()

# The validators, on the files as packaged.
set(unpacked "${OUT}/unpacked")
execute_process(COMMAND dpkg-deb -x "${packages}" "${unpacked}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()
# The user service where systemd looks for a package's user units; it names
# the program as installed.
file(READ "${unpacked}/usr/lib/systemd/user/zelk-watch.service" unit)
if(NOT unit MATCHES "\nExecStart=/usr/bin/zelk-convert --watch\n")
  message(FATAL_ERROR "zelk-watch.service does not start /usr/bin/zelk-convert --watch:\n${unit}")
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

# The screenshots the metainfo shows are the repository's, of the sizes it
# says: the main window among them, each window in English and in Japanese.
file(READ "${metainfo}" xml)
string(REGEX MATCHALL "<image type=\"source\" width=\"[0-9]+\" height=\"[0-9]+\"( xml:lang=\"ja\")?>[^<]*</image>"
       images "${xml}")
set(named "")
foreach(image ${images})
  string(REGEX MATCH "width=\"([0-9]+)\" height=\"([0-9]+)\"" _ "${image}")
  set(width ${CMAKE_MATCH_1})
  set(height ${CMAKE_MATCH_2})
  string(REGEX MATCH "/([^/<]+\\.png)</image>" _ "${image}")
  set(file ${CMAKE_MATCH_1})
  if(image MATCHES "xml:lang=\"ja\"" AND file MATCHES "-en\\.png$")
    message(FATAL_ERROR "the metainfo names the English ${file} as Japanese")
  endif()
  list(APPEND named ${file})
  set(shot "${SOURCE_DIR}/packaging/screenshots/${file}")
  file(READ "${shot}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 pngWidth)
  string(SUBSTRING "${header}" 40 8 pngHeight)
  math(EXPR pngWidth "0x${pngWidth}")
  math(EXPR pngHeight "0x${pngHeight}")
  if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT pngWidth EQUAL width OR NOT pngHeight EQUAL height)
    message(FATAL_ERROR "${shot} is no ${width} x ${height} PNG (${pngWidth} x ${pngHeight})")
  endif()
endforeach()
foreach(file main-window.png main-window-en.png about-box.png about-box-en.png)
  list(FIND named ${file} at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the metainfo names no screenshot ${file}")
  endif()
endforeach()
# One version: the program's, its manual pages' footers, the metainfo's
# release and the changelog's latest entry are the package's.
execute_process(COMMAND "${unpacked}/usr/bin/zelk-convert" --version OUTPUT_VARIABLE out)
if(NOT out STREQUAL "zelk-convert ${VERSION}\n")
  message(FATAL_ERROR "zelk-convert --version says: ${out}")
endif()
foreach(page man1/zelk.1 man1/zelk-convert.1 ja/man1/zelk.1 ja/man1/zelk-convert.1)
  execute_process(COMMAND gzip -dc "${unpacked}/usr/share/man/${page}.gz" OUTPUT_VARIABLE text)
  if(NOT text MATCHES "\n\\.TH [^\n]* \"zelk ${VERSION}\"")
    message(FATAL_ERROR "${page} names another version than ${VERSION}")
  endif()
endforeach()
if(NOT xml MATCHES "<release version=\"${VERSION}\" ")
  message(FATAL_ERROR "the metainfo's release is not ${VERSION}")
endif()
execute_process(COMMAND gzip -dc "${unpacked}/usr/share/doc/zelk/changelog.gz" OUTPUT_VARIABLE text)
if(NOT text MATCHES "^zelk \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry is not ${VERSION}")
endif()

# The licence: the copyright file's, named alike in the metainfo.
file(STRINGS "${unpacked}/usr/share/doc/zelk/copyright" licence REGEX "^License: " LIMIT_COUNT 1)
string(REGEX REPLACE "^License: *" "" licence "${licence}")
if(licence STREQUAL "" OR NOT xml MATCHES "<project_license>${licence}</project_license>")
  message(FATAL_ERROR "the metainfo does not name the copyright file's licence ${licence}")
endif()

# lintian: no error, no warning (information is shown, not counted).
execute_process(COMMAND lintian --fail-on error,warning --display-info "${packages}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT result EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian (${result}):\n${out}${err}")
endif()
message(STATUS "package ${packages} checked")
