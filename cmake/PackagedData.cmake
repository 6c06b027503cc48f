# The packaged data tree: what the app reads and `cmake --install` installs. It is assets/ (what
# the shell and the kit share) merged with every data/ folder under src/, where a game keeps its
# own data beside its code, laid out as in the packaged tree
# (src/games/pies/data/Animators/BlueberryPie/StepOne.json is Animators/BlueberryPie/StepOne.json).
# A path that two sources hold stops the configure step. The build keeps the merged tree in
# <build>/data (target cooking_data, which engine_core waits for); COOKING_ASSETS_DIR names it.
#
# cmake -DSOURCE_DIR=<tree> -DOUT=<folder> -P PackagedData.cmake merges a tree once, without a build.

# "<packaged path>\t<source file>" lines for every file of the packaged tree of `source_dir`.
function(_cooking_data_manifest source_dir out_var)
  set(_assets ${source_dir}/assets)
  # A file added or removed configures again (not known to a script run).
  set(_again "")
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(_again CONFIGURE_DEPENDS)
  endif()
  file(GLOB_RECURSE _shared LIST_DIRECTORIES false ${_again} RELATIVE ${_assets} ${_assets}/*)
  file(GLOB_RECURSE _own LIST_DIRECTORIES false ${_again} RELATIVE ${source_dir}/src ${source_dir}/src/*)
  set(_paths "")
  set(_froms "")
  foreach(rel IN LISTS _shared)
    list(APPEND _paths ${rel})
    list(APPEND _froms ${_assets}/${rel})
  endforeach()
  list(SORT _own)
  foreach(rel IN LISTS _own)
    # The first data/ folder of the path is the game's; what is below it is the packaged path.
    string(FIND "${rel}" "/data/" _at)
    if(_at EQUAL -1)
      continue()
    endif()
    math(EXPR _at "${_at} + 6")
    string(SUBSTRING "${rel}" ${_at} -1 _packaged)
    list(FIND _paths "${_packaged}" _seen)
    if(NOT _seen EQUAL -1)
      list(GET _froms ${_seen} _other)
      message(FATAL_ERROR "The packaged data file '${_packaged}' comes from both ${_other} and "
                          "${source_dir}/src/${rel}: keep one")
    endif()
    list(APPEND _paths ${_packaged})
    list(APPEND _froms ${source_dir}/src/${rel})
  endforeach()
  set(_manifest "")
  foreach(p f IN ZIP_LISTS _paths _froms)
    string(APPEND _manifest "${p}\t${f}\n")
  endforeach()
  set(${out_var} "${_manifest}" PARENT_SCOPE)
  set(${out_var}_FILES "${_froms}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  _cooking_data_manifest(${SOURCE_DIR} _manifest)
  set(MANIFEST ${OUT}.manifest)
  file(WRITE ${MANIFEST} "${_manifest}")
  include(${CMAKE_CURRENT_LIST_DIR}/StageData.cmake)
  return()
endif()

set(COOKING_ASSETS_DIR "${CMAKE_BINARY_DIR}/data")
# An older cache named the source folder here; the merged tree replaces it.
unset(COOKING_ASSETS_DIR CACHE)

function(_cooking_packaged_data)
  _cooking_data_manifest(${CMAKE_SOURCE_DIR} _manifest)
  set(_list ${CMAKE_BINARY_DIR}/data.manifest)
  file(CONFIGURE OUTPUT ${_list} CONTENT "${_manifest}" @ONLY)
  set(_stamp ${CMAKE_BINARY_DIR}/data.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${_list} -DOUT=${COOKING_ASSETS_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/StageData.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
    DEPENDS ${_list} ${_manifest_FILES} ${CMAKE_SOURCE_DIR}/cmake/StageData.cmake
    COMMENT "Packaged data into ${COOKING_ASSETS_DIR}"
    VERBATIM)
  add_custom_target(cooking_data ALL DEPENDS ${_stamp})
endfunction()
_cooking_packaged_data()
