# Every folder that holds a CMakeLists.txt is added from here, so no folder's list adds another and each folder's
# owner edits only its own list. Targets may name targets defined in folders added later.
file(GLOB_RECURSE folder_lists CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/*/CMakeLists.txt
  ${PROJECT_SOURCE_DIR}/app/*/CMakeLists.txt
  ${PROJECT_SOURCE_DIR}/tools/*/CMakeLists.txt)
if(QUILLORY_BUILD_TESTS)
  file(GLOB_RECURSE test_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/CMakeLists.txt)
  list(APPEND folder_lists ${test_lists})
endif()
if(QUILLORY_BUILD_BENCH)
  file(GLOB_RECURSE bench_lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*/CMakeLists.txt)
  list(APPEND folder_lists ${bench_lists})
endif()
list(SORT folder_lists)
foreach(list_file IN LISTS folder_lists)
  get_filename_component(folder ${list_file} DIRECTORY)
  file(RELATIVE_PATH binary_folder ${PROJECT_SOURCE_DIR} ${folder})
  add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/${binary_folder})
endforeach()

# `make bench` runs every benchmark program registered with quillory_benchmark().
get_property(benchmarks GLOBAL PROPERTY QUILLORY_BENCHMARKS)
if(benchmarks)
  set(bench_commands "")
  foreach(b IN LISTS benchmarks)
    list(APPEND bench_commands COMMAND $<TARGET_FILE:${b}>)
  endforeach()
  add_custom_target(run_benchmarks ${bench_commands} DEPENDS ${benchmarks} USES_TERMINAL
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endif()
