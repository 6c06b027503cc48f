# Compilers known to miscompile the engine stop the configuration: GCC before 13 destroys lambda
# temporaries inside a co_await expression twice, and the app then crashes in its start-up queue.
#
# Included by the top CMakeLists.txt; also runs as a script for its test:
#   cmake -DCOMPILER_ID=GNU -DCOMPILER_VERSION=12.2.0 -P cmake/CompilerCheck.cmake
function(cooking_check_compiler id version)
  if(id STREQUAL "GNU" AND version VERSION_LESS 13)
    message(FATAL_ERROR
      "GCC ${version} miscompiles coroutines (lambda temporaries inside co_await are destroyed twice) "
      "and the app it builds crashes. Configure with clang through a preset instead:\n"
      "  cmake --preset dev && cmake --build --preset dev\n"
      "(or --preset ci for the checked build); a build folder made with GCC must be deleted first.")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  cooking_check_compiler("${COMPILER_ID}" "${COMPILER_VERSION}")
endif()
