# Windows x86-64 with the GNU ABI: clang for the target, MinGW-w64's headers
# and its posix-flavour libstdc++ (the win32 flavour has no std::thread), lld,
# and a fully static runtime so that each DLL imports only the system's and the
# project's own DLLs. Tests run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velkor_triple x86_64-w64-windows-gnu)
set(velkor_mingw_root /usr/x86_64-w64-mingw32)
# clang 14 cannot read "12-posix" as a GCC version, so it would silently take
# the host's libstdc++ headers: name the target's own.
set(velkor_gcc_dir /usr/lib/gcc/x86_64-w64-mingw32/12-posix)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${velkor_triple})
set(CMAKE_CXX_COMPILER_TARGET ${velkor_triple})
set(CMAKE_SYSROOT ${velkor_mingw_root})
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc CACHE FILEPATH "")

set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${velkor_gcc_dir}/include/c++ -isystem ${velkor_gcc_dir}/include/c++/x86_64-w64-mingw32 -isystem ${velkor_gcc_dir}/include/c++/backward")
# The default ld cannot link for this target; clang adds no winpthreads of its own.
set(velkor_link "-fuse-ld=lld -L${velkor_gcc_dir} -static -pthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${velkor_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${velkor_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${velkor_link}")

set(CMAKE_FIND_ROOT_PATH ${velkor_mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One prefix per build folder, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine)
