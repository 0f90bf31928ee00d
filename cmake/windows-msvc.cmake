# What the MSVC-ABI build does differently, included by the top CMakeLists
# when the compiler is clang-cl: the runtime's import libraries and the
# project's own static runtime linked into every image, how a DLL is named
# and what it exports, and the MSVC-ABI suite in place of GoogleTest, which
# cannot be built without libc++'s compiled library.
include(${CMAKE_CURRENT_LIST_DIR}/windows-common.cmake)
set(velkor_def_exports_script ${PROJECT_SOURCE_DIR}/cmake/msvc-host-exports.sh)
set(velkor_def_option /def:)
set(VELKOR_MSVC_ABI ON)

# cl.exe refuses GNU syntax that clang-cl takes. Grammar (statement
# expressions, case ranges, ?: without its middle, zero-length arrays) clang
# warns of under -Wgnu, an error with the presets; the words (__attribute__,
# [[gnu::...]], builtins) it takes without a word, so the suite's
# msvc_gnu_syntax reads each unit as preprocessed by its command in
# compile_commands.json.
add_compile_options(-Wgnu)
# clang-cl's /W4 is clang's -Wall -Wextra; these are cl.exe's own level-4
# warnings that clang can tell: a name hiding another (C4456-C4459), a
# narrowing conversion (C4244, C4267), unreachable code (C4702).
add_compile_options(-Wshadow -Wshorten-64-to-32 -Wimplicit-int-conversion -Wfloat-conversion -Wunreachable-code)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Import libraries made from the runtime DLLs Wine ships, at build time.
set(velkor_wine_dlls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
set(velkor_msvc_lib_dir ${CMAKE_BINARY_DIR}/msvc-lib)
file(MAKE_DIRECTORY ${velkor_msvc_lib_dir})
# lld-link binds a name to the first library that has one: vcruntime140
# first, so that what ucrtbase and kernel32 also export (memcpy,
# __C_specific_handler, __CxxFrameHandler3 ...) comes from it, as in an MSVC
# build. msvcp140 only gives std::_Xbad_alloc to operator new.
set(velkor_runtime_dlls vcruntime140 ucrtbase kernel32 msvcp140)
set(velkor_import_libs)
foreach(dll ${velkor_runtime_dlls})
  set(lib ${velkor_msvc_lib_dir}/${dll}.lib)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/msvc-import-lib.sh ${velkor_wine_dlls}/${dll}.dll ${lib}
    DEPENDS ${velkor_wine_dlls}/${dll}.dll ${PROJECT_SOURCE_DIR}/cmake/msvc-import-lib.sh
    COMMENT "Import library ${dll}.lib" VERBATIM)
  list(APPEND velkor_import_libs ${lib})
endforeach()
# WaitOnAddress and its kin, for the images that name synchronization.lib:
# from kernelbase, where the system's API set leads.
set(velkor_synchronization_lib ${velkor_msvc_lib_dir}/synchronization.lib)
add_custom_command(OUTPUT ${velkor_synchronization_lib}
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/msvc-import-lib.sh ${velkor_wine_dlls}/kernelbase.dll ${velkor_synchronization_lib}
    WaitOnAddress WakeByAddressSingle WakeByAddressAll
  DEPENDS ${velkor_wine_dlls}/kernelbase.dll ${PROJECT_SOURCE_DIR}/cmake/msvc-import-lib.sh
  COMMENT "Import library synchronization.lib" VERBATIM)
string(APPEND CMAKE_EXE_LINKER_FLAGS " /libpath:${velkor_msvc_lib_dir}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " /libpath:${velkor_msvc_lib_dir}")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " /libpath:${velkor_msvc_lib_dir}")

# The static runtime: entry points, /GS, __chkstk, initialiser tables,
# operator new and delete, the type_info vftable, and, pulled in only by an
# image that has them, static TLS and thread-safe statics.
set(velkor_crt ${PROJECT_SOURCE_DIR}/platform/msvc/crt)
add_library(velkor_msvc_crt STATIC
  ${velkor_crt}/chkstk.c ${velkor_crt}/common.c ${velkor_crt}/new.cpp ${velkor_crt}/tls.c ${velkor_crt}/tss.c
  ${velkor_crt}/typeinfo.c)
# Each kind of image has its own entry point and atexit.
add_library(velkor_msvc_crt_exe STATIC ${velkor_crt}/exe.c)
add_library(velkor_msvc_crt_dll STATIC ${velkor_crt}/dll.c ${velkor_crt}/dll_main.c)
foreach(crt velkor_msvc_crt velkor_msvc_crt_exe velkor_msvc_crt_dll)
  set_target_properties(${crt} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${velkor_msvc_lib_dir} COMPILE_WARNING_AS_ERROR OFF)
  # It sets the cookie that /GS checks.
  target_compile_options(${crt} PRIVATE /GS- /W3)
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${velkor_msvc_lib_dir}/velkor_msvc_crt_exe.lib")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${velkor_msvc_lib_dir}/velkor_msvc_crt_dll.lib")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${velkor_msvc_lib_dir}/velkor_msvc_crt_dll.lib")

add_custom_target(velkor_msvc_runtime DEPENDS ${velkor_import_libs} ${velkor_synchronization_lib})
add_dependencies(velkor_msvc_runtime velkor_msvc_crt velkor_msvc_crt_exe velkor_msvc_crt_dll)
list(JOIN velkor_import_libs " " velkor_import_lib_line)
set(velkor_runtime_files ${velkor_import_libs} ${velkor_msvc_lib_dir}/velkor_msvc_crt.lib
  ${velkor_msvc_lib_dir}/velkor_msvc_crt_exe.lib ${velkor_msvc_lib_dir}/velkor_msvc_crt_dll.lib)
set(CMAKE_C_STANDARD_LIBRARIES "${velkor_msvc_lib_dir}/velkor_msvc_crt.lib ${velkor_import_lib_line}")
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_C_STANDARD_LIBRARIES}")

# What libc++'s compiled library would give (threads, locks, atomic waits,
# exception_ptr, clocks, to_chars), and what the host layer names of
# cxxabi.h and unwind.h, over Win32 and the runtime DLLs: every image but the library links it, the library needs none of it.
file(GLOB velkor_cxx_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/platform/msvc/cxx/*.cpp)
add_library(velkor_msvc_cxx STATIC ${velkor_cxx_sources})
target_link_libraries(velkor_msvc_cxx PUBLIC synchronization)

# A DLL named as System.loadLibrary looks for it; clang-cl exports only what
# is marked dllexport.
function(velkor_windows_dll target)
  set_target_properties(${target} PROPERTIES PREFIX "" IMPORT_PREFIX "")
endfunction()

# Every image links the runtime: each waits for it. Called once every
# target is defined.
function(velkor_msvc_link_runtime directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      add_dependencies(${target} velkor_msvc_runtime)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${velkor_runtime_files})
      if(NOT target STREQUAL "velkorjava_cadcaeprep")
        target_link_libraries(${target} PRIVATE velkor_msvc_cxx)
      endif()
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    velkor_msvc_link_runtime(${subdirectory})
  endforeach()
endfunction()
