# What a Windows build does differently, included by the top CMakeLists when
# WIN32: GoogleTest from Debian's sources built with this toolchain, the JNI
# headers without FindJNI, and how a DLL is named and what it exports.
set(VELKOR_JAVA OFF CACHE BOOL "No JVM for Windows here: the Java side is built and tested on Linux" FORCE)

if(BUILD_TESTING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    # Not our code: its warnings under this compiler are not ours to fail on.
    set_target_properties(${gtest_target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  endforeach()
endif()

# FindJNI finds nothing when cross-compiling. jni.h itself is the same on every
# platform; jni_md.h is the project's own, found first. Never the JDK's
# include/linux.
macro(velkor_windows_jni)
  set(JNI_INCLUDE_DIRS ${PROJECT_SOURCE_DIR}/bridge/windows $ENV{JAVA_HOME}/include)
  if(NOT EXISTS $ENV{JAVA_HOME}/include/jni.h)
    message(FATAL_ERROR "no jni.h in $ENV{JAVA_HOME}/include")
  endif()
endmacro()

# clang takes __try and __except only with Microsoft extensions on.
set_source_files_properties(${PROJECT_SOURCE_DIR}/bridge/windows/fault_guard.cpp PROPERTIES COMPILE_OPTIONS -fms-extensions)

# A DLL named as System.loadLibrary looks for it (CMake would add "lib"),
# exporting only what is marked dllexport.
function(velkor_windows_dll target)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -Wl,--no-undefined)
endfunction()

# A DLL whose own code is not marked for export: everything of the project's
# own that it defines, listed from its object files at link time. Exporting
# all would put the static runtime in its table, and its users would import
# the runtime from it.
function(velkor_windows_def_exports target)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/host-exports.sh ${def} "$<TARGET_OBJECTS:${target}>"
    COMMAND_EXPAND_LISTS VERBATIM)
  target_link_options(${target} PRIVATE ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/host-exports.sh)
endfunction()

# Wine for a test run: a persistent server and a booted prefix before the
# first test, the server ended after the last. CMAKE_CROSSCOMPILING_EMULATOR
# is the wrapper followed by the folder of the prefix.
function(velkor_wine_fixture)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine_run)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 wine_dir)
  add_test(NAME wine_start COMMAND ${wine_run} ${wine_dir} --start)
  add_test(NAME wine_stop COMMAND ${wine_run} ${wine_dir} --stop)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
endfunction()
