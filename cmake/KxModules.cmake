# Module helpers: every folder of src/ builds one static library `kx_<name>`,
# and its tests (tests/<path>/*.cpp) build one executable `tests_<name>`.
# kx_platform and kx_game are interface targets over all modules of each layer.

set(KX_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KX_WERROR)
  list(APPEND KX_WARNINGS -Werror)
endif()

define_property(GLOBAL PROPERTY KX_PLATFORM_MODULES BRIEF_DOCS "platform modules" FULL_DOCS "platform modules")
define_property(GLOBAL PROPERTY KX_GAME_MODULES BRIEF_DOCS "game modules" FULL_DOCS "game modules")

# kx_add_module(NAME <name> LAYER platform|game DIRS <dirs relative to this folder>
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
    # The game modules call each other in a cycle: the linker walks the cycle more than twice.
    if(M_LAYER STREQUAL "game")
      set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    endif()
  endif()
  if(M_LAYER STREQUAL "platform")
    set_property(GLOBAL APPEND PROPERTY KX_PLATFORM_MODULES ${target})
  else()
    set_property(GLOBAL APPEND PROPERTY KX_GAME_MODULES ${target})
  endif()
  if(KX_BUILD_TESTS AND M_TESTS)
    set(test_sources)
    foreach(d ${M_TESTS})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
      list(APPEND test_sources ${found})
    endforeach()
    if(test_sources)
      add_executable(tests_${M_NAME} ${test_sources})
      target_compile_options(tests_${M_NAME} PRIVATE ${KX_WARNINGS})
      target_link_libraries(tests_${M_NAME} PRIVATE ${target} ${M_TEST_DEPS} kx_testsupport GTest::gtest GTest::gmock)
      gtest_discover_tests(tests_${M_NAME} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "KX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endif()
endfunction()

# Called once all modules exist: the two layer targets the app, tests and benchmarks link.
function(kx_finish_aggregates)
  get_property(platform GLOBAL PROPERTY KX_PLATFORM_MODULES)
  get_property(game GLOBAL PROPERTY KX_GAME_MODULES)
  add_library(kx_platform INTERFACE)
  target_link_libraries(kx_platform INTERFACE ${platform})
  add_library(kx_game INTERFACE)
  target_link_libraries(kx_game INTERFACE ${game} kx_platform)
endfunction()
