# The Windows installer: <build>/qb5to7-<version>-win64.msi, made with every build by wixl (Debian
# package wixl) when it is found.
#
# QB_MSI_PROGRAMS lists the program targets installed into Program Files\qb5to7, those not built
# left out; each of them in QB_MSI_SHORTCUTS also gets a Start-menu shortcut (wixl makes it an
# advertised one: it starts the program of its component). The window, qb5to7-gui, is in both
# lists, and is installed with its shortcut from the build that makes it on.

set(QB_MSI_PROGRAMS qb5to7 qb5to7-gui CACHE STRING "The program targets the installer puts into Program Files")
set(QB_MSI_SHORTCUTS qb5to7-gui CACHE STRING "The program targets that get a Start-menu shortcut")
find_program(QB_WIXL wixl)

# qb_add_windows_msi(): the installer of the QB_MSI_PROGRAMS that exist, after they are built.
function(qb_add_windows_msi)
  if(NOT QB_WIXL)
    message(STATUS "wixl not found: no installer (tools/setup.sh windows installs it)")
    return()
  endif()
  set(programs "")
  foreach(target IN LISTS QB_MSI_PROGRAMS)
    if(TARGET ${target})
      list(APPEND programs ${target})
    endif()
  endforeach()
  set(files "")
  set(menu "")
  set(refs "")
  foreach(target IN LISTS programs)
    string(MAKE_C_IDENTIFIER "${target}" id)
    set(shortcut "")
    # One shortcut, named after the product: the window's title, with "to" for the "->" that no
    # file name may hold.
    if(target IN_LIST QB_MSI_SHORTCUTS AND menu STREQUAL "")
      set(shortcut "\n              <Shortcut Id=\"${id}_menu\" Directory=\"ProgramMenuDir\" Name=\"Quillbox 5 to 7 Import Utility\" WorkingDirectory=\"INSTALLDIR\" Icon=\"qb5to7.ico\"/>\n            ")
      set(menu "        <Directory Id=\"ProgramMenuDir\" Name=\"qb5to7\">\n          <Component Id=\"menu_folder\" Guid=\"*\" Win64=\"yes\">\n            <RemoveFolder Id=\"menu_folder\" On=\"uninstall\"/>\n            <RegistryValue Root=\"HKLM\" Key=\"Software\\qb5to7\" Name=\"StartMenu\" Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>\n          </Component>\n        </Directory>")
      string(APPEND refs "      <ComponentRef Id=\"menu_folder\"/>\n")
    endif()
    string(APPEND files "          <Component Id=\"${id}\" Guid=\"*\" Win64=\"yes\">\n            <File Id=\"${id}\" Name=\"$<TARGET_FILE_NAME:${target}>\" Source=\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,${CMAKE_BINARY_DIR}>\" KeyPath=\"yes\">${shortcut}</File>\n          </Component>\n")
    string(APPEND refs "      <ComponentRef Id=\"${id}\"/>\n")
  endforeach()
  # The README for Windows users beside the programs, as the zip has it.
  file(RELATIVE_PATH readme "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}/docs/README-windows.txt")
  string(APPEND files "          <Component Id=\"readme\" Guid=\"*\" Win64=\"yes\">\n            <File Id=\"readme\" Name=\"README.txt\" Source=\"${readme}\" KeyPath=\"yes\"/>\n          </Component>\n")
  string(APPEND refs "      <ComponentRef Id=\"readme\"/>\n")
  set(QB_MSI_FILES "${files}")
  set(QB_MSI_MENU "${menu}")
  set(QB_MSI_REFS "${refs}")
  # wixl takes the files by paths relative to the folder of the .wxs.
  file(RELATIVE_PATH QB_MSI_ICON "${CMAKE_BINARY_DIR}" "${QB_ICON_FILE}")
  configure_file("${PROJECT_SOURCE_DIR}/res/qb5to7.wxs.in" "${CMAKE_BINARY_DIR}/qb5to7.wxs.configured" @ONLY)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/qb5to7.wxs" INPUT "${CMAKE_BINARY_DIR}/qb5to7.wxs.configured")

  set(msi "${CMAKE_BINARY_DIR}/qb5to7-${PROJECT_VERSION}-win64.msi")
  # The entry in Apps & features shows the installed size: the files' sizes, summed once they are
  # built (cmake/msi_size.cmake), in KiB.
  set(installed "")
  foreach(target IN LISTS programs)
    list(APPEND installed "$<TARGET_FILE:${target}>")
  endforeach()
  list(APPEND installed "${PROJECT_SOURCE_DIR}/docs/README-windows.txt")
  add_custom_command(OUTPUT "${msi}"
    COMMAND ${CMAKE_COMMAND} "-DWIXL=${QB_WIXL}" "-DVERSION=${PROJECT_VERSION}" "-DMSI=${msi}"
            "-DWXS=${CMAKE_BINARY_DIR}/qb5to7.wxs" "-DFILES=${installed}"
            -P "${PROJECT_SOURCE_DIR}/cmake/msi_size.cmake"
    DEPENDS ${programs} "${CMAKE_BINARY_DIR}/qb5to7.wxs" "${QB_ICON_FILE}"
            "${PROJECT_SOURCE_DIR}/docs/README-windows.txt" "${PROJECT_SOURCE_DIR}/cmake/msi_size.cmake"
    COMMENT "Making the installer ${msi}"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    VERBATIM)
  add_custom_target(qb5to7_msi ALL DEPENDS "${msi}")
endfunction()
