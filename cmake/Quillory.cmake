# Helpers that give every folder the same shape: one library target per folder, one test executable per target.

# quillory_library(<name> INCLUDE_ROOT <dir> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#   Builds every .cpp directly in the calling folder into the static library <name>. INCLUDE_ROOT is the folder that
#   includes are written relative to ("platform" gives #include "foundation/RunLoop.h"). A folder without sources is
#   a configuration error.
function(quillory_library name)
  cmake_parse_arguments(Q "" "INCLUDE_ROOT" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "quillory_library(${name}): no .cpp files in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${Q_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${Q_DEPS} PRIVATE ${Q_PRIVATE_DEPS})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/app/Classes(/|$)")
    quillory_core_guard(${name})
  endif()
endfunction()

# The core under app/Classes (managers, network, messaging and the records they share with the screens) knows no
# screen: each of its targets compiles against stand-ins of every header of the screen modules (app/MainMudule,
# app/LoginModule, app/WorkTasks) and the composition root (app/AppEntry), which stop the build naming the header.
# They sit in front of the include root and are remade at each configure. A generated source per target includes
# each header of its folder, so a header that no source includes is held to the rule too.
function(quillory_core_guard name)
  set(guard_root ${PROJECT_BINARY_DIR}/core-guard)
  get_property(made GLOBAL PROPERTY QUILLORY_CORE_GUARD_MADE)
  if(NOT made)
    file(REMOVE_RECURSE ${guard_root})
    set(app ${PROJECT_SOURCE_DIR}/app)
    file(GLOB_RECURSE above CONFIGURE_DEPENDS RELATIVE ${app} ${app}/MainMudule/*.h ${app}/LoginModule/*.h
      ${app}/WorkTasks/*.h ${app}/AppEntry/*.h)
    foreach(header IN LISTS above)
      file(WRITE ${guard_root}/${header}
        "#error \"${header} is above the core: app/Classes includes no screen module or app entry header\"\n")
    endforeach()
    set_property(GLOBAL PROPERTY QUILLORY_CORE_GUARD_MADE ON)
  endif()
  target_include_directories(${name} BEFORE PRIVATE ${guard_root})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/app ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(includes "")
  foreach(header IN LISTS headers)
    string(APPEND includes "#include \"${header}\"\n")
  endforeach()
  set(header_check ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.cpp)
  file(CONFIGURE OUTPUT ${header_check} CONTENT "${includes}")
  target_sources(${name} PRIVATE ${header_check})
endfunction()

# quillory_tests(<name> [DEPS <targets...>] [LABELS <label>] [TIMEOUT <seconds>] [PROCESSORS <n>])
#   Builds every .cpp in the calling folder into the GoogleTest executable <name> and registers its cases with ctest.
#   cmake/TestEnvironment.cpp rides along: sanitizer options, the leak suppressions for fontconfig, GLib, Pango and
#   Cairo caches, and QUILLORY_SOURCE_DIR / QUILLORY_TESTDATA_DIR, so a test binary run by hand behaves as under ctest.
function(quillory_tests name)
  if(NOT QUILLORY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(Q "" "TIMEOUT;PROCESSORS" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "quillory_tests(${name}): no .cpp files in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp)
  target_link_libraries(${name} PRIVATE ${Q_DEPS} quillory_testsupport GTest::gtest GTest::gmock)
  # Tests read the bundle the build assembles (cmake/Bundle.cmake).
  add_dependencies(${name} bundle_resources)
  # The checkout's paths reach only TestEnvironment.cpp (tests read them from the environment it sets), so the test
  # sources compile alike in every checkout.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/TestEnvironment.cpp PROPERTIES COMPILE_DEFINITIONS
    "QUILLORY_SOURCE_DIR_DEFAULT=\"${PROJECT_SOURCE_DIR}\";QUILLORY_TESTDATA_DIR_DEFAULT=\"${PROJECT_SOURCE_DIR}/tests/data\";QUILLORY_LSAN_SUPPRESSIONS=\"${PROJECT_SOURCE_DIR}/tests/lsan.supp\";QUILLORY_TSAN_SUPPRESSIONS=\"${PROJECT_SOURCE_DIR}/tests/tsan.supp\"")
  # Properties reach ctest as one flattened list, so a case carries a single label (used by `make tsan`).
  # A case's own limit; suites whose cases bound themselves longer (the window tests wait on a whole app) say so.
  # Under ThreadSanitizer every case runs several times slower, so the default limit there is the one `make tsan`
  # hands ctest: a limit only stops a case that hangs, and no case measures its own speed (bench/ does that).
  if(NOT Q_TIMEOUT)
    if(QUILLORY_SANITIZE MATCHES "thread")
      set(Q_TIMEOUT 300)
    else()
      set(Q_TIMEOUT 120)
    endif()
  endif()
  set(properties TIMEOUT ${Q_TIMEOUT})
  # Tesseract's OpenMP threads spin for work; with ctest running a case per processor they starve each other.
  list(APPEND properties ENVIRONMENT OMP_THREAD_LIMIT=1)
  # Cases that keep several processes busy (an app, its fake service and a display) reserve that many of ctest -j's
  # slots, so a loaded machine does not starve their real-time scripts.
  if(Q_PROCESSORS)
    list(APPEND properties PROCESSORS ${Q_PROCESSORS})
  endif()
  if(Q_LABELS)
    list(APPEND properties LABELS ${Q_LABELS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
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
