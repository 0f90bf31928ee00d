# What both Windows builds (GNU and MSVC ABI) do alike, included by
# cmake/windows.cmake and cmake/windows-msvc.cmake: no Java side, the JNI
# headers without FindJNI, the export list of a DLL whose code is not marked
# for export, and the Wine fixture of a test run.
set(VELKOR_JAVA OFF CACHE BOOL "No JVM for Windows here: the Java side is built and tested on Linux" FORCE)

# FindJNI finds nothing when cross-compiling. jni.h itself is the same on every
# platform; jni_md.h is the project's own, found first. Never the JDK's
# include/linux.
macro(velkor_windows_jni)
  set(JNI_INCLUDE_DIRS ${PROJECT_SOURCE_DIR}/bridge/windows $ENV{JAVA_HOME}/include)
  if(NOT EXISTS $ENV{JAVA_HOME}/include/jni.h)
    message(FATAL_ERROR "no jni.h in $ENV{JAVA_HOME}/include")
  endif()
endmacro()

# A DLL whose own code is not marked for export: what is the project's own
# that it defines, listed from its object files at link time by the ABI's
# script (velkor_def_exports_script), handed to the linker as
# ${velkor_def_option}<file>. Exporting all would put the static runtime in
# its table, and its users would import the runtime from it.
function(velkor_windows_def_exports target)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${velkor_def_exports_script} ${def} "$<TARGET_OBJECTS:${target}>"
    COMMAND_EXPAND_LISTS VERBATIM)
  target_link_options(${target} PRIVATE ${velkor_def_option}${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${velkor_def_exports_script})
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
