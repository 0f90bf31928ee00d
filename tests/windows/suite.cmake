# What the GNU-ABI and the MSVC-ABI suites set up alike. The recording DLLs
# carry the host's names, so they, a copy of the library and the programs
# live in a folder of their own, where the loader finds them first.
set(velkor_windows_tests_dir ${CMAKE_CURRENT_LIST_DIR})
cmake_path(GET velkor_windows_tests_dir PARENT_PATH velkor_tests_dir)
cmake_path(GET velkor_tests_dir PARENT_PATH VELKOR_SOURCE_ROOT)
set(native ${VELKOR_SOURCE_ROOT}/tests/native)
set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/bin)

# The recording host of tests/recording, with the loader's watch, in the
# folder of the programs.
target_sources(velkorrecording PRIVATE ${velkor_windows_tests_dir}/load_watch.cpp)
target_include_directories(velkorrecording PRIVATE ${VELKOR_SOURCE_ROOT})
target_link_libraries(velkorrecording PUBLIC velkor_jni_headers)
set_target_properties(velkorrecording recording_velkorjavacoreutils recording_orv recording_halm PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${run_dir} ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/lib)

# The suite program SUITE, built already, and a loader (PREFIX_loader) that
# opens the library by name as a JVM does, without importing it; tests named
# PREFIX_... The remaining arguments are what the loader links besides the
# recording host.
function(velkor_windows_suite prefix suite)
  string(REGEX REPLACE "_tests$" "_loader" loader ${suite})
  add_executable(${loader} ${velkor_windows_tests_dir}/loader.cpp ${native}/methods.cpp)
  get_target_property(includes ${suite} INCLUDE_DIRECTORIES)
  target_include_directories(${loader} PRIVATE ${includes})
  target_link_libraries(${loader} PRIVATE
    recording_velkorjavacoreutils recording_orv recording_halm velkorrecording ${ARGN})
  set_target_properties(${suite} ${loader} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${run_dir})
  add_custom_command(TARGET ${suite} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:velkorjava_cadcaeprep> ${run_dir})
  add_dependencies(${loader} velkorjava_cadcaeprep ${suite})

  velkor_wine_fixture()
  # A DLL missing under Wine ends the program with status 53 and no word: a
  # run that lists no tests must fail rather than find none to run.
  add_test(NAME ${prefix}_suite_loads COMMAND ${suite} --gtest_list_tests)
  set_tests_properties(${prefix}_suite_loads PROPERTIES FIXTURES_REQUIRED wine PASS_REGULAR_EXPRESSION "EveryMethod")
  add_test(NAME ${prefix}_loader_opens_the_library_as_a_jvm_does COMMAND ${loader})
  set_tests_properties(${prefix}_loader_opens_the_library_as_a_jvm_does PROPERTIES FIXTURES_REQUIRED wine
    PASS_REGULAR_EXPRESSION "^76 exports found")
  # One process per test: the library caches its interfaces for the process.
  gtest_discover_tests(${suite} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
