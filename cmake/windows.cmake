# What the GNU-ABI Windows build does differently, included by the top
# CMakeLists when WIN32 and not MSVC: GoogleTest from Debian's sources built
# with this toolchain, and how a DLL is named and what it exports.
include(${CMAKE_CURRENT_LIST_DIR}/windows-common.cmake)
set(velkor_def_exports_script ${PROJECT_SOURCE_DIR}/cmake/host-exports.sh)
set(velkor_def_option "")

if(BUILD_TESTING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(gtest_target gtest gtest_main gmock gmock_main)
    # Not our code: its warnings under this compiler are not ours to fail on.
    set_target_properties(${gtest_target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  endforeach()
endif()

# clang takes __try and __except only with Microsoft extensions on.
set_source_files_properties(${PROJECT_SOURCE_DIR}/bridge/windows/fault_guard.cpp PROPERTIES COMPILE_OPTIONS -fms-extensions)

# A DLL named as System.loadLibrary looks for it (CMake would add "lib"),
# exporting only what is marked dllexport.
function(velkor_windows_dll target)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  target_link_options(${target} PRIVATE -Wl,--exclude-all-symbols -Wl,--no-undefined)
endfunction()
