# What a Linux desktop installs beside the two programs (menu entry, icons,
# software centre entry, manual pages, licence and changelog), and the Debian
# package that CPack makes of it (scripts/package).
#
# The reverse-DNS id names the desktop entry, the icon and the metainfo file alike.
set(ONDRILL_APP_ID io.github.ondrill.Ondrill)
set(ONDRILL_MAINTAINER "Ondrill maintainers <maintainers@users.noreply.c-seed-44ad201c.example>")
set(ONDRILL_HOMEPAGE https://github.com/ondrill/ondrill)

option(ONDRILL_PACKAGE "Stop at configure time when something the package needs is missing" OFF)

set(ondrill_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(ondrill_packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(ondrill_metainfo ${ondrill_packaging_dir}/${ONDRILL_APP_ID}.metainfo.xml)
set(ondrill_doc_dir share/doc/ondrill)

function(ondrill_package_requires what found)
  if(ONDRILL_PACKAGE AND NOT found)
    message(FATAL_ERROR "The package needs ${what} (scripts/packages/package.txt)")
  endif()
endfunction()

find_program(ONDRILL_GZIP gzip REQUIRED)

# gzip -n: no name or time stamp, so the same input gives the same package.
function(ondrill_gzip_file source output)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}.tmp/${name}
    COMMAND ${ONDRILL_GZIP} -9nf ${output}.tmp/${name}
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp/${name}.gz ${output}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${output}.tmp
    DEPENDS ${source}
    VERBATIM)
endfunction()

# Breaks TEXT into lines of at most WIDTH characters; the first starts with
# FIRST, the others with REST.
function(ondrill_wrap text first rest width out)
  string(REGEX REPLACE "[ \t\r\n]+" ";" words "${text}")
  set(result "")
  set(line "${first}")
  set(line_empty TRUE)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" length)
    if(NOT line_empty AND length GREATER width)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    elseif(line_empty)
      set(line "${line}${word}")
    else()
      set(line "${line} ${word}")
    endif()
    set(line_empty FALSE)
  endforeach()
  string(APPEND result "${line}\n")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The release notes live in the metainfo file alone; the Debian changelog is
# made from them, so the two never disagree.
file(READ ${ondrill_metainfo} ondrill_metainfo_text)
# A semicolon in a note would split CMake's lists: it travels as a stand-in of
# one character (the unit separator), so the wrapping counts it right.
string(ASCII 31 ondrill_semicolon)
string(REPLACE ";" "${ondrill_semicolon}" ondrill_metainfo_text "${ondrill_metainfo_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ondrill_metainfo})
string(REGEX MATCHALL "<release [^>]*>.*</release>" ondrill_releases "${ondrill_metainfo_text}")
string(REGEX MATCHALL "<release [^>]*>" ondrill_release_tags "${ondrill_releases}")
string(REGEX MATCH "version=\"([^\"]+)\"" _ "${ondrill_release_tags}")
set(ondrill_newest_release "${CMAKE_MATCH_1}")
if(NOT ondrill_newest_release STREQUAL PROJECT_VERSION)
  set(ondrill_severity WARNING)
  if(ONDRILL_PACKAGE)
    set(ondrill_severity FATAL_ERROR)
  endif()
  message(${ondrill_severity} "The newest release in ${ondrill_metainfo} is "
    "'${ondrill_newest_release}', the project's version ${PROJECT_VERSION}: "
    "add the release notes of ${PROJECT_VERSION} there")
endif()

set(ondrill_changelog "")
string(REPLACE "</release>" "</release>;" ondrill_release_list "${ondrill_releases}")
foreach(release IN LISTS ondrill_release_list)
  if(NOT release MATCHES "<release [^>]*version=\"([^\"]+)\"[^>]*date=\"([^\"]+)\"")
    continue()
  endif()
  set(version "${CMAKE_MATCH_1}")
  set(date "${CMAKE_MATCH_2}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${date} 12:00"
    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND ondrill_changelog "ondrill (${version}) unstable; urgency=medium\n\n")
  string(REGEX MATCHALL "<(p|li)>[^<]*</(p|li)>" notes "${release}")
  foreach(note IN LISTS notes)
    string(REGEX REPLACE "</?(p|li)>" "" note "${note}")
    string(REPLACE "&lt;" "<" note "${note}")
    string(REPLACE "&gt;" ">" note "${note}")
    string(REPLACE "&amp;" "&" note "${note}")
    ondrill_wrap("${note}" "  * " "    " 80 wrapped)
    string(REPLACE "${ondrill_semicolon}" ";" wrapped "${wrapped}")
    string(APPEND ondrill_changelog "${wrapped}")
  endforeach()
  string(APPEND ondrill_changelog "\n -- ${ONDRILL_MAINTAINER}  ${stamp}\n\n")
endforeach()
string(STRIP "${ondrill_changelog}" ondrill_changelog)
file(CONFIGURE OUTPUT ${ondrill_packaging_out}/changelog CONTENT "${ondrill_changelog}\n" @ONLY)

# Licence and changelog where Debian looks for them.
ondrill_gzip_file(${ondrill_packaging_out}/changelog ${ondrill_packaging_out}/changelog.gz)
set(ondrill_packaging_outputs ${ondrill_packaging_out}/changelog.gz)
install(FILES ${ondrill_packaging_dir}/debian/copyright DESTINATION ${ondrill_doc_dir})
install(FILES ${ondrill_packaging_out}/changelog.gz DESTINATION ${ondrill_doc_dir})

if(NOT TARGET ondrill_cli_man)
  ondrill_package_requires("help2man, for the manual page of ondrill-cli" FALSE)
endif()

if(TARGET ondrill)
  install(FILES ${ondrill_packaging_dir}/${ONDRILL_APP_ID}.desktop DESTINATION share/applications)
  install(FILES ${ondrill_metainfo} DESTINATION share/metainfo)

  ondrill_gzip_file(${ondrill_packaging_dir}/ondrill.1 ${ondrill_packaging_out}/ondrill.1.gz)
  list(APPEND ondrill_packaging_outputs ${ondrill_packaging_out}/ondrill.1.gz)
  install(FILES ${ondrill_packaging_out}/ondrill.1.gz DESTINATION share/man/man1)

  # The icon: the SVG for every size, and PNGs rendered from it for the sizes
  # menus and docks ask for (some look only for PNGs).
  set(ondrill_icon_svg ${PROJECT_SOURCE_DIR}/src/ui/ondrill.svg)
  install(FILES ${ondrill_icon_svg} DESTINATION share/icons/hicolor/scalable/apps
    RENAME ${ONDRILL_APP_ID}.svg)
  find_program(ONDRILL_RSVG_CONVERT rsvg-convert)
  ondrill_package_requires("rsvg-convert, for the PNG icons" "${ONDRILL_RSVG_CONVERT}")
  if(ONDRILL_RSVG_CONVERT)
    foreach(size 16 22 24 32 48 64 128 256)
      set(icon_dir ${ondrill_packaging_out}/icons/${size}x${size}/apps)
      set(icon ${icon_dir}/${ONDRILL_APP_ID}.png)
      add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
        COMMAND ${ONDRILL_RSVG_CONVERT} --width=${size} --height=${size} --output=${icon}
                ${ondrill_icon_svg}
        DEPENDS ${ondrill_icon_svg}
        VERBATIM)
      list(APPEND ondrill_packaging_outputs ${icon})
      install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
  else()
    message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
  endif()
endif()

add_custom_target(ondrill_packaging_files ALL DEPENDS ${ondrill_packaging_outputs})

# The watcher's systemd user unit (ondrill-watch@.service) is installed by
# src/cli to lib/systemd/user, where systemd looks for units that packages ship
# for every user.

# The Debian package: scripts/package configures a Release build with
# ONDRILL_PACKAGE on and runs `cpack -G DEB` in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrill)
set(CPACK_PACKAGE_VENDOR "Ondrill maintainers")
set(CPACK_PACKAGE_CONTACT "${ONDRILL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ONDRILL_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write playlists for a tree of music folders")
# Lines of at most 80 characters: Debian shows them as they are.
set(CPACK_PACKAGE_DESCRIPTION [[
Ondrill walks a music folder and every folder below it, lists the audio
files it finds (MP3, Ogg Vorbis, FLAC, AAC and M4A, APE, WMA), reads their
tags and play times without decoding audio, and writes playlists: one of
everything found, or one per folder, as plain M3U, extended M3U or PLS.

The package holds the window, ondrill, and ondrill-cli, the same engine for
scripts and batch runs.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package-strip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)
