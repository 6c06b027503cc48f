# Project-wide compile options, applied to every target through cooking_options.
add_library(cooking_options INTERFACE)
target_compile_options(cooking_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)
# clang 14 crashes while splitting a coroutine whose if/else branches both end in a co_await
# when common code of the branches is hoisted; keep that one transformation off.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(cooking_options INTERFACE "SHELL:-mllvm -simplifycfg-hoist-common=false")
endif()
if(COOKING_WERROR)
  target_compile_options(cooking_options INTERFACE -Werror)
endif()
if(COOKING_FUZZ)
  # clang 14 cannot emit the function-type check's prologue data beside coverage counters.
  target_compile_options(cooking_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize=function -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(cooking_options INTERFACE -fsanitize=address,undefined)
endif()
if(COOKING_SANITIZE)
  target_compile_options(cooking_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(cooking_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds one test binary made of the given sources, linked to the given libraries, with every
# GoogleTest case registered in ctest.
function(cooking_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/engine/testing/test_environment.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} engine_testing GTest::gtest GTest::gmock GTest::gtest_main
    cooking_options)
  # The environment's defaults come from test_environment.cpp: a list given here as ENVIRONMENT
  # kept only its first entry.
  # TIMEOUT (seconds) for a binary whose cases run longer than the presets' default allows.
  # COST for a binary with cases of many seconds: ctest starts the costliest tests first, so a
  # long case does not start last and hold up the end of a parallel run.
  set(props "")
  if(T_TIMEOUT)
    list(APPEND props TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  if(props)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
