# One static library per folder. Sources are globbed so that adding a file needs no edit here;
# the link list is what enforces the layering (a folder links only to the ones below it).
function(stagewalker_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    set(sources "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  stagewalker_options(${name})
endfunction()

function(stagewalker_options target)
  # The game's float arithmetic must round the same on every build.
  target_compile_options(${target} PRIVATE -ffp-contract=off -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  # GCC 12 warns, optimising, that `"text" + std::string` may memcpy overlapping ranges of
  # absurd sizes (GCC bug 105329, fixed in 13). It fires inside libstdc++ wherever such a sum
  # is inlined, so it is silenced for that compiler rather than at each of those sums.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  target_compile_definitions(${target} PUBLIC STAGEWALKER_ASSETS_DIR="${STAGEWALKER_ASSETS_DIR}")
endfunction()

# A GoogleTest binary over every *.cpp of a tests/ folder.
function(stagewalker_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} testsupport GTest::gtest GTest::gmock)
  stagewalker_options(${name})
  # Fixtures are found from the source tree, not from __FILE__, whose spelling depends on how the
  # compiler was invoked (a compiler cache makes it relative).
  target_compile_definitions(${name} PRIVATE STAGEWALKER_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests")
  include(GoogleTest)
  # Every test well under 30 s; one that needs longer says so with its own TIMEOUT property.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 30)
endfunction()
