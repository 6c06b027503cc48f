# One library per app folder (src/<path>/, named app_<path>) and per engine kit (engine/kits/<kit>/), each with its
# tests from tests/<same path>/. A folder that builds scenes names its registration function; the
# scenes/ folder turns the collected names into the generated list of calls (static libraries drop
# objects nobody references, so nothing registers itself from a static constructor).

# The .cpp files of a folder: with RECURSE its whole tree, except sub-trees that are libraries of
# their own. <owner> is the source folder whose sub-folders' CMakeLists.txt mark them: <dir> itself
# for a library, src/<same path> for its tests folder.
function(_cooking_folder_cpp out dir owner recurse)
  if(NOT recurse)
    file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
    set(${out} ${_src} PARENT_SCOPE)
    return()
  endif()
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE _lists CONFIGURE_DEPENDS ${owner}/*/CMakeLists.txt)
  set(_skip "")
  foreach(l IN LISTS _lists)
    get_filename_component(_sub ${l} DIRECTORY)
    file(RELATIVE_PATH _rel ${owner} ${_sub})
    list(APPEND _skip "${dir}/${_rel}/")
  endforeach()
  set(_src "")
  foreach(f IN LISTS _all)
    set(_keep ON)
    foreach(p IN LISTS _skip)
      string(FIND "${f}" "${p}" _at)
      if(_at EQUAL 0)
        set(_keep OFF)
      endif()
    endforeach()
    if(_keep)
      list(APPEND _src ${f})
    endif()
  endforeach()
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# Test binary <lib>_tests from tests/<rel>/*.cpp (same RECURSE rule as the library), when there are any.
# It links the folder's library, what that library links, and ARGN; nothing else of the app.
function(_cooking_folder_tests lib rel owner recurse)
  if(NOT COOKING_BUILD_TESTS)
    return()
  endif()
  if(COOKING_ONLY_TESTS AND NOT rel IN_LIST COOKING_ONLY_TESTS)
    return()
  endif()
  set(_dir ${CMAKE_SOURCE_DIR}/tests/${rel})
  if(NOT IS_DIRECTORY ${_dir})
    return()
  endif()
  _cooking_folder_cpp(_tests ${_dir} ${owner} ${recurse})
  if(_tests)
    cooking_add_test(${lib}_tests SOURCES ${_tests} LIBS ${lib} ${ARGN})
    target_include_directories(${lib}_tests PRIVATE ${_dir})
    target_compile_definitions(${lib}_tests PRIVATE COOKING_ASSETS_DIR="${COOKING_ASSETS_DIR}")
    if(lib MATCHES "^app_")
      set_property(GLOBAL APPEND PROPERTY COOKING_APP_TESTS ${lib}_tests)
    endif()
  endif()
endfunction()

# cooking_app_library([RECURSE] [REGISTER <Function>] [LIBS ...] [TEST_LIBS ...])
# Call it from src/<path>/CMakeLists.txt. Builds the folder's .cpp files as library
# app_<path, / as _> (src/games/food_pop is app_games_food_pop); REGISTER <Function> names
# `void game::<Function>()`, defined in the folder, that registers the folder's scenes and
# templates; scenes::RegisterAll() calls it, in folder order.
# Tests in tests/<path>/ become app_<...>_tests, linked to the library (with what it links) and
# TEST_LIBS; their scenes::RegisterAll() calls the registrations of just those libraries.
function(cooking_app_library)
  cmake_parse_arguments(A "RECURSE" "REGISTER" "LIBS;TEST_LIBS" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cooking_app_library: unexpected arguments '${A_UNPARSED_ARGUMENTS}' (the name comes from the folder)")
  endif()
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name "app_${_rel}")
  _cooking_folder_cpp(_src ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} "${A_RECURSE}")
  add_library(${name} ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC engine_core ${A_LIBS} cooking_options)
  if(A_REGISTER)
    if(NOT A_REGISTER MATCHES "^[A-Za-z][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${name}: REGISTER needs a plain function name, got '${A_REGISTER}'")
    endif()
    get_property(_known GLOBAL PROPERTY COOKING_REGISTER_FUNCTIONS)
    if(A_REGISTER IN_LIST _known)
      message(FATAL_ERROR "${name}: registration function ${A_REGISTER} is already used by another folder")
    endif()
    set_property(GLOBAL APPEND PROPERTY COOKING_REGISTER_FUNCTIONS ${A_REGISTER})
    set_property(GLOBAL APPEND PROPERTY COOKING_REGISTER_LIBS ${name})
  endif()
  _cooking_folder_tests(${name} ${_rel} ${CMAKE_CURRENT_SOURCE_DIR} "${A_RECURSE}" ${A_TEST_LIBS})
endfunction()

# cooking_engine_kit(<kit> [LIBS ...] [TEST_LIBS ...])
# Call it from engine/kits/<kit>/CMakeLists.txt: library engine_kit_<kit> from the folder's .cpp
# files, tests from tests/kits/<kit>/ as engine_kit_<kit>_tests. Kits use the engine only.
function(cooking_engine_kit kit)
  cmake_parse_arguments(A "" "" "LIBS;TEST_LIBS" ${ARGN})
  set(_lib engine_kit_${kit})
  _cooking_folder_cpp(_src ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR} OFF)
  add_library(${_lib} ${_src})
  target_include_directories(${_lib} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${_lib} PUBLIC engine_core ${A_LIBS} cooking_options)
  _cooking_folder_tests(${_lib} kits/${kit} ${CMAKE_CURRENT_SOURCE_DIR} OFF ${A_TEST_LIBS})
endfunction()

# Writes <out> defining scenes::RegisterAll(), which calls the registration functions of the
# libraries in <libs> (those that name one), in folder order, and adds it to <target>.
function(_cooking_write_registrations target out libs)
  get_property(_fns GLOBAL PROPERTY COOKING_REGISTER_FUNCTIONS)
  get_property(_all GLOBAL PROPERTY COOKING_REGISTER_LIBS)
  set(_decl "")
  set(_calls "")
  foreach(f l IN ZIP_LISTS _fns _all)
    if(l IN_LIST libs)
      string(APPEND _decl "void ${f}();\n")
      string(APPEND _calls "  game::${f}();\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT
"// Generated by CMake from the folders that name a registration function; do not edit.
#include \"scenes/scenes.h\"

namespace game {
@_decl@}  // namespace game

namespace scenes {

void RegisterAll() {
@_calls@}

}  // namespace scenes
" @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()

# Writes <out> calling every registration function named so far and links <target> to the
# folders' libraries: the whole app.
function(cooking_generate_registrations target out)
  get_property(_libs GLOBAL PROPERTY COOKING_REGISTER_LIBS)
  _cooking_write_registrations(${target} ${out} "${_libs}")
  target_link_libraries(${target} PUBLIC ${_libs})
endfunction()

# The app libraries <target> links, directly or through other app libraries.
function(_cooking_app_closure target out)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(_links ${t} LINK_LIBRARIES)
    foreach(l IN LISTS _links)
      if(l MATCHES "^app_" AND NOT l IN_LIST _seen)
        list(APPEND _seen ${l})
        list(APPEND _todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Call once every app folder is added: gives each folder's test binary its scenes::RegisterAll().
function(cooking_finish_app_tests)
  get_property(_tests GLOBAL PROPERTY COOKING_APP_TESTS)
  foreach(t IN LISTS _tests)
    _cooking_app_closure(${t} _libs)
    _cooking_write_registrations(${t} ${CMAKE_BINARY_DIR}/registrations/${t}.cpp "${_libs}")
  endforeach()
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, in path order.
function(cooking_add_library_folders)
  file(GLOB_RECURSE _lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(f IN LISTS _lists)
    get_filename_component(d ${f} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()
