# Module helpers. The platform is layered: each of its folders builds one static library
# `kx_platform_<name>`, and kx_platform is an interface target over them. The game is one static
# library, kx_game, whose folders are its subsystems: they call each other, so none is a library
# of its own. Every module or game folder's tests (tests/<path>/*.cpp) build one executable.

set(KX_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KX_WERROR)
  list(APPEND KX_WARNINGS -Werror)
endif()

# Precompiled headers for the heavy library headers (-DKX_PCH=ON). A build through a compiler
# cache (ccache) keeps them off: the cache cannot reuse a precompiled header's output without
# extra settings, and its hits are worth more there.
option(KX_PCH "Precompile the heavy library headers" OFF)

# kx_precompile(<target> [TESTS]): the target's sources read the precompiled library headers.
function(kx_precompile target)
  if(NOT KX_PCH)
    return()
  endif()
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  if(P_TESTS)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/KxPrecompiledTests.h)
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/KxPrecompiled.h)
  endif()
endfunction()

define_property(GLOBAL PROPERTY KX_PLATFORM_MODULES BRIEF_DOCS "platform modules" FULL_DOCS "platform modules")

# kx_add_module(NAME <name> LAYER platform DIRS <dirs relative to this folder>
#               [DEPS <targets>] [TESTS <test dirs relative to the source root>] [TEST_DEPS <targets>])
function(kx_add_module)
  cmake_parse_arguments(M "" "NAME;LAYER" "DIRS;DEPS;TESTS;TEST_DEPS" ${ARGN})
  set(sources)
  foreach(d ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(target kx_${M_NAME})
  if(NOT sources)
    # A module with headers only (or not written yet).
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  else()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${KX_WARNINGS})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    kx_precompile(${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY KX_PLATFORM_MODULES ${target})
  if(KX_BUILD_TESTS AND M_TESTS)
    kx_add_tests(${M_NAME} "${M_TESTS}" GLOB ${target} ${M_TEST_DEPS})
  endif()
endfunction()

# kx_add_tests(<name> <test dirs relative to the source root> <GLOB|GLOB_RECURSE> <libraries>...):
# one test executable.
function(kx_add_tests name dirs glob)
  set(test_sources)
  foreach(d ${dirs})
    file(${glob} found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND test_sources ${found})
  endforeach()
  if(test_sources)
    add_executable(tests_${name} ${test_sources})
    target_compile_options(tests_${name} PRIVATE ${KX_WARNINGS})
    target_link_libraries(tests_${name} PRIVATE ${ARGN} kx_testsupport GTest::gtest GTest::gmock)
    kx_precompile(tests_${name} TESTS)
    gtest_discover_tests(tests_${name} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES ENVIRONMENT "KX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# The game library, made empty before its folders add their sources to it.
function(kx_create_game_library)
  add_library(kx_game STATIC)
  target_include_directories(kx_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(kx_game PRIVATE ${KX_WARNINGS})
  target_link_libraries(kx_game PUBLIC kx_platform)
  kx_precompile(kx_game)
endfunction()

# kx_add_game_folder(NAME <subsystem> [DIRS <dirs relative to this folder, default .>]
#                    [RECURSE] [TESTS <test dirs relative to the source root>])
# Adds a folder's sources to kx_game and builds its tests as tests_<subsystem>.
function(kx_add_game_folder)
  cmake_parse_arguments(M "RECURSE" "NAME" "DIRS;TESTS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS .)
  endif()
  # A folder of families (the script actions) holds its sources and tests in subfolders.
  set(glob GLOB)
  if(M_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  set(sources)
  foreach(d ${M_DIRS})
    file(${glob} found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  target_sources(kx_game PRIVATE ${sources})
  if(KX_BUILD_TESTS AND M_TESTS)
    kx_add_tests(${M_NAME} "${M_TESTS}" ${glob} kx_game)
  endif()
endfunction()

# Called once the platform's modules exist: the target the game, app, tests and benchmarks link.
function(kx_finish_platform)
  get_property(platform GLOBAL PROPERTY KX_PLATFORM_MODULES)
  add_library(kx_platform INTERFACE)
  target_link_libraries(kx_platform INTERFACE ${platform})
endfunction()
