# What a Linux install holds beside the programs (the manual pages, the AppStream metadata, the
# documentation), and the Debian package CPack makes of it: `cpack --preset deb` after a release build.

set(QB_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(QB_PACKAGE_MAINTAINER "The qb5to7 developers <qb5to7@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")

# The manual page of qb5to7 is made from its own --help and --version, so it always shows the
# options the program has; the extra sections come from packaging/qb5to7.h2m.
find_program(QB_HELP2MAN help2man)
find_program(QB_GZIP gzip REQUIRED)
if(QB_HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(man_dir "${CMAKE_BINARY_DIR}/man")
  set(cli_page "${man_dir}/qb5to7.1")
  add_custom_command(OUTPUT "${cli_page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${man_dir}"
    COMMAND "${QB_HELP2MAN}" --no-info --section=1
            "--name=convert a Quillbox 5 data store into an XML export file"
            "--include=${QB_PACKAGING_DIR}/qb5to7.h2m" "--output=${cli_page}" "$<TARGET_FILE:qb5to7>"
    COMMAND "${QB_GZIP}" -9nf "${cli_page}"
    DEPENDS qb5to7 "${QB_PACKAGING_DIR}/qb5to7.h2m"
    COMMENT "Making the manual page of qb5to7 from its --help"
    VERBATIM)
  set(man_pages "${cli_page}.gz")
  if(QB_BUILD_GUI)
    set(gui_page "${man_dir}/qb5to7-gui.1.gz")
    add_custom_command(OUTPUT "${gui_page}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${man_dir}"
      COMMAND ${CMAKE_COMMAND} -E copy "${QB_PACKAGING_DIR}/qb5to7-gui.1" "${man_dir}/qb5to7-gui.1"
      COMMAND "${QB_GZIP}" -9nf "${man_dir}/qb5to7-gui.1"
      DEPENDS "${QB_PACKAGING_DIR}/qb5to7-gui.1"
      COMMENT "Compressing the manual page of qb5to7-gui"
      VERBATIM)
    list(APPEND man_pages "${gui_page}")
  endif()
  add_custom_target(qb_man_pages ALL DEPENDS ${man_pages})
  # Shown by man without warnings, each section once, each example on its own line.
  find_program(QB_MAN man)
  if(QB_BUILD_TESTS AND QB_MAN)
    add_test(NAME man_page COMMAND "${PROJECT_SOURCE_DIR}/tests/cli/check_man_page.sh" "${cli_page}.gz")
  endif()
  install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
else()
  message(STATUS "No manual pages: help2man is missing (Debian package help2man)")
endif()

if(QB_BUILD_GUI)
  install(FILES "${QB_PACKAGING_DIR}/io.github.qb5to7.qb5to7.metainfo.xml"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

# Debian's documentation folder: the README, the licence in Debian's copyright format, and the
# changelog, compressed as Debian wants it.
set(doc_changelog "${CMAKE_BINARY_DIR}/doc/changelog.gz")
add_custom_command(OUTPUT "${doc_changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/doc"
  COMMAND ${CMAKE_COMMAND} -E copy "${QB_PACKAGING_DIR}/changelog" "${CMAKE_BINARY_DIR}/doc/changelog"
  COMMAND "${QB_GZIP}" -9nf "${CMAKE_BINARY_DIR}/doc/changelog"
  DEPENDS "${QB_PACKAGING_DIR}/changelog"
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(qb_doc_changelog ALL DEPENDS "${doc_changelog}")
install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${QB_PACKAGING_DIR}/copyright" "${doc_changelog}"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The package: one qb5to7 package with both programs; its dependencies are those of the programs'
# shared libraries, found by dpkg-shlibdeps.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "qb5to7")
set(CPACK_PACKAGE_VENDOR "The qb5to7 developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert a Quillbox 5 data store into an XML file for Quillbox 7.1")
set(CPACK_PACKAGE_DESCRIPTION
  "qb5to7 reads the data directory of version 5 of the Quillbox clipboard
manager (a tree of collection folders with their collection files, clip data
files and image files) and writes one XML export file that Quillbox 7.1 or
later imports with its XML Import command. Nothing in the old data directory
is changed.

The package holds the command-line tool qb5to7 and the window qb5to7-gui.")
set(CPACK_PACKAGE_CONTACT "${QB_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
