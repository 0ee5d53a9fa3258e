# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which std::thread needs). The libraries come from the prefix that
# windows/build-deps fills, and from the cross compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VEXO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VEXO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXO_MINGW}-windres)

set(VEXO_WINDOWS_DEPS "" CACHE PATH "Prefix holding the cross-built libraries")
set(CMAKE_FIND_ROOT_PATH /usr/${VEXO_MINGW} ${VEXO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only, so the programs need no DLL beside them.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# FindZLIB looks for the import library first.
set(ZLIB_LIBRARY /usr/${VEXO_MINGW}/lib/libz.a CACHE FILEPATH "zlib, linked in")
