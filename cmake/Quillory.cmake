# Helpers that give every folder the same shape: one library target per folder, one test executable per target.

# quillory_library(<name> INCLUDE_ROOT <dir> [DEPS <targets...>])
#   Builds every .cpp directly in the calling folder into the static library <name>. INCLUDE_ROOT is the folder that
#   includes are written relative to ("platform" gives #include "foundation/RunLoop.h"). A folder with no sources
#   yet becomes an interface target so that dependants still configure.
function(quillory_library name)
  cmake_parse_arguments(Q "" "INCLUDE_ROOT" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${Q_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${Q_DEPS} PRIVATE ${Q_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${Q_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${Q_DEPS})
  endif()
endfunction()

# quillory_tests(<name> [DEPS <targets...>] [LABELS <labels...>])
#   Builds every .cpp in the calling folder into the GoogleTest executable <name> and registers its cases with ctest.
#   Sanitizer options and the leak suppressions for fontconfig, GLib, Pango and Cairo caches come with every case.
function(quillory_tests name)
  if(NOT QUILLORY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${Q_DEPS} quillory_testsupport GTest::gtest GTest::gmock)
  set(env
    "ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1"
    "QUILLORY_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "QUILLORY_TESTDATA_DIR=${PROJECT_SOURCE_DIR}/../shared/testdata")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" LABELS "${name};${Q_LABELS}" TIMEOUT 120)
endfunction()

# quillory_benchmark(<name> SOURCES <files...> DEPS <targets...>)
function(quillory_benchmark name)
  if(NOT QUILLORY_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(Q "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${Q_SOURCES})
  target_link_libraries(${name} PRIVATE ${Q_DEPS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY QUILLORY_BENCHMARKS ${name})
endfunction()
