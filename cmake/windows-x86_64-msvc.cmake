# Windows x86-64 in the MSVC ABI, the ABI of a host whose libraries were built
# with MSVC: clang-cl and lld-link for x86_64-pc-windows-msvc over Wine's C and
# SDK headers and libc++'s headers. The runtime DLLs are the ones Wine ships,
# reached through import libraries made from them at build time, and the
# static part of the runtime is the project's own (platform/msvc); both come
# from cmake/windows-msvc.cmake. Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(velkor_triple x86_64-pc-windows-msvc)
set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET ${velkor_triple})
set(CMAKE_CXX_COMPILER_TARGET ${velkor_triple})
set(CMAKE_LINKER lld-link-14 CACHE FILEPATH "")
set(CMAKE_AR llvm-lib-14 CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc-14 CACHE FILEPATH "")
set(CMAKE_MT llvm-mt-14 CACHE FILEPATH "")

get_filename_component(velkor_source_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(velkor_wine_include /usr/include/wine/wine)
# -imsvc folders are searched in order and are system headers: libc++, then
# the project's shims for what libc++ expects of the MSVC runtime's headers,
# then Wine's C runtime and SDK headers. WINE_UNICODE_NATIVE makes WCHAR
# wchar_t as in the SDK (names mangle differently otherwise).
set(velkor_c_flags
  "--target=${velkor_triple} -fms-compatibility-version=19.29 /X /Zl /Brepro"
  "-imsvc ${velkor_source_root}/platform/msvc/include"
  "-imsvc ${velkor_wine_include}/msvcrt -imsvc ${velkor_wine_include}/windows"
  "-DUSE_COMPILER_EXCEPTIONS -DWINE_UNICODE_NATIVE -Wno-unused-command-line-argument")
list(JOIN velkor_c_flags " " velkor_c_flags)
set(CMAKE_C_FLAGS_INIT "${velkor_c_flags}")
# libc++ in its MSVC configuration, header-only: its compiled library does not
# exist for this target, nor libc++abi (what is used of both comes from
# platform/msvc/cxx, linked statically). Wine's winnt.h names an inline function like a clang
# built-in.
set(CMAKE_CXX_FLAGS_INIT
  "-imsvc /usr/lib/llvm-14/include/c++/v1 ${velkor_c_flags} /EHsc /GR /Zc:__cplusplus -D_LIBCPP_NO_AUTO_LINK -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS -D_LIBCPP_DISABLE_EXTERN_TEMPLATE -D_LIBCXXABI_DISABLE_VISIBILITY_ANNOTATIONS -D_InterlockedCompareExchange128=wine_InterlockedCompareExchange128")

# Nothing of MSVC's own libraries: the entry points are the project's runtime's.
set(velkor_link "/machine:x64 /nodefaultlib /manifest:no /guard:no /opt:ref /opt:icf")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${velkor_link} /subsystem:console /entry:mainCRTStartup")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${velkor_link} /entry:_DllMainCRTStartup")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${velkor_link} /entry:_DllMainCRTStartup")
# The compile and link rules (sources after --, see the file).
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/windows-msvc-rules.cmake)
# Checks compile only: a link needs the runtime the project builds.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH ${velkor_source_root}/platform/msvc)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
