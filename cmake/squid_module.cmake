# Shared compiler settings for every target of the project.
function(squid_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                                           -Wno-missing-field-initializers)
  # Clang (the fuzz build) spells "shadowing a local" its own way.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  else()
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O3 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(SQUID_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A subsystem library made of every .cpp under src/<name>.
function(squid_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  # Program entry points (main.cpp, *_main.cpp) are not part of the library.
  list(FILTER sources EXCLUDE REGEX "(/main|_main)\\.cpp$")
  # A file for the browser only ends in _web.cpp; one the browser cannot have is listed in
  # SQUID_NOT_IN_BROWSER (relative to src/).
  if(EMSCRIPTEN)
    foreach(file ${SQUID_NOT_IN_BROWSER})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "_web\\.cpp$")
  endif()
  if(NOT sources)
    # A subsystem with no code yet still takes part in the dependency chain.
    add_library(squid_${name} INTERFACE)
    target_include_directories(squid_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(squid_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(squid_${name} STATIC ${sources})
  target_include_directories(squid_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(squid_${name} PUBLIC ${ARG_DEPS})
  squid_target_options(squid_${name})
endfunction()

# A test program made of every .cpp under tests/<name>, labelled for ctest.
function(squid_test_folder name label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE SQUID_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  squid_target_options(${name}_tests)
  gtest_discover_tests(${name}_tests
    PROPERTIES LABELS ${label} ENVIRONMENT "SDL_VIDEODRIVER=dummy\;SDL_AUDIODRIVER=dummy"
    DISCOVERY_TIMEOUT 60)
endfunction()
