# One helper per kind of target, so every folder's CMakeLists.txt is a few lines.

# Paths from this project's own folders, so that it also builds as a
# subproject of a game's build.
set(NET_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(NET_TESTS_ROOT ${PROJECT_SOURCE_DIR}/tests)

# Flags every project target gets. -ffp-contract=off keeps float results
# (and the equality edges they feed) identical across compilers.
function(net_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -ffp-contract=off)
  if(NET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # In optimised builds g++ 12 reports false overlaps and out-of-bounds
  # accesses inside std::string and std::vector (GCC bug 105329 and kin),
  # often on paths a check has already thrown from. The Debug and sanitizer
  # builds keep these warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(noisy -Wno-restrict -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
    target_compile_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:${noisy}>")
  endif()
endfunction()

if(NET_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(NET_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT NET_SANITIZE STREQUAL "")
  message(FATAL_ERROR "NET_SANITIZE must be empty, address or thread")
endif()
if(NET_FUZZ)
  # clang 14's function sanitizer cannot describe coroutine frames; the rest
  # of undefined stays on.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# net_add_library(<name> DIRS <dir under src> ... [DEPS <targets>...])
# Collects the .cpp files of each folder (and its internal/ subfolder). The
# library is also netcore::<short name> (net_core is netcore::core,
# net_bindgen_lib netcore::bindgen, launcher netcore::launcher), the name the
# installed package exports it under; see cmake/NetPackage.cmake.
function(net_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS
      ${NET_SOURCE_ROOT}/${dir}/*.cpp ${NET_SOURCE_ROOT}/${dir}/internal/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(includes $<BUILD_INTERFACE:${NET_SOURCE_ROOT}> $<INSTALL_INTERFACE:${NET_INSTALL_INCLUDEDIR}>)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${includes})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    net_target_flags(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${includes})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  string(REGEX REPLACE "^net_|_lib$" "" short ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${short})
  add_library(netcore::${short} ALIAS ${name})
  net_install_library(${name} ${ARG_DIRS})
endfunction()

# net_add_test(<name> LABEL <label> LIBS <targets>...)
# Every *Test.cpp of the calling folder goes into <name>; every
# *ConcurrencyTest.cpp into <name>_concurrency, labelled `concurrency`, which
# the ThreadSanitizer build runs.
function(net_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB conc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*ConcurrencyTest.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  set(plain ${all})
  if(conc)
    list(REMOVE_ITEM plain ${conc})
  endif()
  foreach(kind plain conc)
    if(NOT ${kind})
      continue()
    endif()
    set(target ${name})
    set(labels ${ARG_LABEL})
    if(kind STREQUAL "conc")
      set(target ${name}_concurrency)
      # One label only: test discovery splits a list of labels into stray
      # properties, so these carry `concurrency` alone.
      set(labels concurrency)
      add_dependencies(concurrency_tests ${target})
    endif()
    add_executable(${target} ${${kind}} ${support})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${NET_TESTS_ROOT})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    net_target_flags(${target})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS "${labels}" TIMEOUT 300)
  endforeach()
endfunction()

# net_add_bench(<name> SOURCES <files>... LIBS <targets>...)
function(net_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  net_target_flags(${name})
endfunction()

# net_add_fuzzer(<name> SOURCES <files>... LIBS <targets>...)
# Fuzzers land in <build>/fuzzers/ where the test script finds and runs them.
function(net_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  net_target_flags(${name})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in the
# order given, skipping those that do not exist yet.
function(net_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Every *Bench.cpp of the calling folder becomes its own benchmark program.
function(net_add_benches)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Bench.cpp)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    net_add_bench(bench_${stem} SOURCES ${file} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# Every *Fuzzer.cpp of the calling folder becomes its own libFuzzer target.
function(net_add_fuzzers)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Fuzzer.cpp)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    net_add_fuzzer(fuzz_${stem} SOURCES ${file} LIBS ${ARG_LIBS})
  endforeach()
endfunction()
