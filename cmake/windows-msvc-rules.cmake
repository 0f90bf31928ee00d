# Compile and link rules of the MSVC-ABI build. clang-cl reads an argument
# that begins with '/' as an option wherever one matches its first letters
# (/work/... is /w), so each source comes after "--". lld-link and llvm-lib
# are called directly, without the manifest tool.
foreach(lang C CXX)
  if(lang STREQUAL "C")
    set(kind /TC)
  else()
    set(kind /TP)
  endif()
  set(CMAKE_${lang}_COMPILE_OBJECT
    "<CMAKE_${lang}_COMPILER> /nologo ${kind} <DEFINES> <INCLUDES> <FLAGS> /Fo<OBJECT> -c -- <SOURCE>")
  set(CMAKE_${lang}_LINK_EXECUTABLE
    "<CMAKE_LINKER> /nologo <OBJECTS> /out:<TARGET> /implib:<TARGET_IMPLIB> <LINK_FLAGS> <LINK_LIBRARIES>")
  set(CMAKE_${lang}_CREATE_SHARED_LIBRARY
    "<CMAKE_LINKER> /nologo /dll <OBJECTS> /out:<TARGET> /implib:<TARGET_IMPLIB> <LINK_FLAGS> <LINK_LIBRARIES>")
  set(CMAKE_${lang}_CREATE_SHARED_MODULE "${CMAKE_${lang}_CREATE_SHARED_LIBRARY}")
  set(CMAKE_${lang}_CREATE_STATIC_LIBRARY "<CMAKE_AR> /nologo /out:<TARGET> <OBJECTS>")
endforeach()
