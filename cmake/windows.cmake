# Windows programs: their resources (version, icon, manifest), the zip and the installer that are handed out.

enable_language(RC)

# The version texts of a target's resources: QB_RC_* in the caller's scope.
macro(qb_resource_texts target description)
  set(QB_RC_DESCRIPTION "${description}")
  set(QB_RC_INTERNAL_NAME "${target}")
  get_target_property(qb_rc_output_name ${target} OUTPUT_NAME)
  if(NOT qb_rc_output_name)
    set(qb_rc_output_name ${target})
  endif()
  set(QB_RC_ORIGINAL_NAME "${qb_rc_output_name}.exe")
  set(QB_RC_TWEAK "${PROJECT_VERSION_TWEAK}")
  if(QB_RC_TWEAK STREQUAL "")
    set(QB_RC_TWEAK 0)
  endif()
  set(QB_RC_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${QB_RC_TWEAK}")
endmacro()

# qb_add_version_resource(target description): a version resource with the project's four-part
# version, compiled into the program.
function(qb_add_version_resource target description)
  qb_resource_texts(${target} "${description}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()

# The program's icon, made at build time from res/qb5to7.png (rendered from res/qb5to7.svg by
# tools/make_icon.sh).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QB_ICON_FILE "${CMAKE_BINARY_DIR}/res/qb5to7.ico")
add_custom_command(OUTPUT "${QB_ICON_FILE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/res"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/cmake/png_to_ico.py" "${PROJECT_SOURCE_DIR}/res/qb5to7.png"
          "${QB_ICON_FILE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/res/qb5to7.png" "${PROJECT_SOURCE_DIR}/cmake/png_to_ico.py"
  COMMENT "Making the program's icon ${QB_ICON_FILE}"
  VERBATIM)
add_custom_target(qb_icon DEPENDS "${QB_ICON_FILE}")

# qb_add_program_resources(target description): what a program handed to users carries: its
# version, the icon, and an application manifest (common controls 6, per-monitor DPI awareness,
# the supported systems, long paths).
function(qb_add_program_resources target description)
  qb_add_version_resource(${target} "${description}")
  qb_resource_texts(${target} "${description}")
  set(QB_RC_ICON "${QB_ICON_FILE}")
  set(QB_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file("${PROJECT_SOURCE_DIR}/res/qb5to7.manifest.in" "${QB_RC_MANIFEST}" @ONLY)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/program.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${QB_ICON_FILE};${QB_RC_MANIFEST}")
  add_dependencies(${target} qb_icon)
endfunction()

# qb_add_windows_zip(target...): <build>/qb5to7-<version>-win64.zip holding the programs and the
# README for Windows users (docs/README-windows.txt, as README.txt), made with every build.
function(qb_add_windows_zip)
  set(stage "${CMAKE_BINARY_DIR}/zip-stage")
  set(zip "${CMAKE_BINARY_DIR}/qb5to7-${PROJECT_VERSION}-win64.zip")
  set(readme "${PROJECT_SOURCE_DIR}/docs/README-windows.txt")
  file(MAKE_DIRECTORY "${stage}")
  set(copies "")
  set(names "")
  foreach(target IN LISTS ARGN)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${target}>" "${stage}/$<TARGET_FILE_NAME:${target}>")
    list(APPEND names "$<TARGET_FILE_NAME:${target}>")
  endforeach()
  add_custom_command(OUTPUT "${zip}"
    ${copies}
    COMMAND ${CMAKE_COMMAND} -E copy "${readme}" "${stage}/README.txt"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${zip}"
    COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip ${names} README.txt
    WORKING_DIRECTORY "${stage}"
    DEPENDS ${ARGN} "${readme}"
    COMMENT "Packing ${ARGN} and the README for Windows users into ${zip}"
    VERBATIM)
  add_custom_target(qb5to7_zip ALL DEPENDS "${zip}")
endfunction()

# CLI11 is header-only and not built for the target: a cross build takes the host's headers, copied
# apart so that no other host header comes into the target's include path.
if(CMAKE_CROSSCOMPILING AND NOT CLI11_DIR)
  find_path(QB_HOST_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(QB_HOST_CLI11_INCLUDE)
    set(qb_cli11_stage "${CMAKE_BINARY_DIR}/host-headers")
    file(COPY "${QB_HOST_CLI11_INCLUDE}/CLI" DESTINATION "${qb_cli11_stage}")
    file(WRITE "${CMAKE_BINARY_DIR}/cli11-config/CLI11Config.cmake"
         "if(NOT TARGET CLI11::CLI11)\n"
         "  add_library(CLI11::CLI11 INTERFACE IMPORTED)\n"
         "  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${qb_cli11_stage}\")\n"
         "endif()\n")
    set(CLI11_DIR "${CMAKE_BINARY_DIR}/cli11-config" CACHE PATH "CLI11 headers for the cross build")
  endif()
endif()
