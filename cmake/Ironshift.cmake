# Shared build settings for every ironshift target.

add_library(ironshift_options INTERFACE)
target_compile_options(ironshift_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                   -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                                                   -Wdouble-promotion -Wformat=2)
# The same arithmetic from every compiler on every target: a multiply and an add stay two
# roundings unless the code fuses them. Left to themselves, gcc fuses across statements and
# clang within one wherever the target has fused multiply-add (arm64 phones, x86-64-v3), and
# the same run would end in another state.
target_compile_options(ironshift_options INTERFACE -ffp-contract=off)
if(IRONSHIFT_WERROR)
  target_compile_options(ironshift_options INTERFACE -Werror)
endif()
if(IRONSHIFT_SANITIZE)
  target_compile_options(ironshift_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=undefined)
  target_link_options(ironshift_options INTERFACE -fsanitize=address,undefined)
endif()
if(IRONSHIFT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "IRONSHIFT_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Every library is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  target_compile_options(ironshift_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                     -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(ironshift_options INTERFACE -fsanitize=address,undefined)
endif()
target_include_directories(ironshift_options INTERFACE ${PROJECT_SOURCE_DIR})

# ironshift_module(NAME DEPENDS dep...)
# One static library per source folder: every .cpp in the calling folder. Dependencies
# name the lower layers only; tools/check_layers.sh keeps includes pointing the same way.
function(ironshift_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_link_libraries(${name} PUBLIC ironshift_options ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE ironshift_options ${ARG_DEPENDS})
  endif()
endfunction()

# ironshift_test(NAME DEPENDS dep...)
# One GoogleTest executable from every .cpp in the calling folder.
function(ironshift_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ironshift_options ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
