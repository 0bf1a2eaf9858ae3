# The layers of src/: one static library per folder, each reaching only the layers below it.
#
# A folder's headers are included as "<folder>/<file>.h" through an include folder of its own,
# <build>/layers/<folder>, that holds nothing but a link named <folder> to src/<folder>. No target
# has src/ itself on its include path, so a file that includes a layer its library does not link
# fails to compile ("No such file or directory").

# qb_layer_include_dir(out name): the include folder that makes src/<name> reachable as "<name>/...".
function(qb_layer_include_dir out name)
  set(dir "${CMAKE_BINARY_DIR}/layers/${name}")
  set(target "${PROJECT_SOURCE_DIR}/src/${name}")
  set(linked "")
  if(IS_SYMLINK "${dir}/${name}")
    file(READ_SYMLINK "${dir}/${name}" linked)
  endif()
  if(NOT linked STREQUAL target)
    file(MAKE_DIRECTORY "${dir}")
    file(REMOVE "${dir}/${name}")
    file(CREATE_LINK "${target}" "${dir}/${name}" SYMBOLIC)
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# qb_add_layer(name [DEPENDS layer...]): the static library qb_<name>, its sources to be added by
# the caller, linked by the interface library qbcore. DEPENDS names the layers it may use; each
# must have been added before it, so the order of the add_subdirectory calls is the order of the
# layers, bottom first.
function(qb_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  get_property(below GLOBAL PROPERTY QB_LAYERS)
  foreach(dep IN LISTS arg_DEPENDS)
    if(NOT dep IN_LIST below)
      list(JOIN below ", " names)
      message(FATAL_ERROR "Layer ${name} may use only layers below it (${names}); ${dep} is not one.")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QB_LAYERS ${name})

  qb_layer_include_dir(dir ${name})
  add_library(qb_${name} STATIC)
  target_include_directories(qb_${name} PUBLIC "${dir}")
  foreach(dep IN LISTS arg_DEPENDS)
    target_link_libraries(qb_${name} PUBLIC qb_${dep})
  endforeach()
  target_link_libraries(qbcore INTERFACE qb_${name})
endfunction()
