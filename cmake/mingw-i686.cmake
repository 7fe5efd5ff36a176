# Cross-compiles the 32-bit Windows program on Debian with mingw-w64 (the -posix compilers, whose
# runtime has std::thread). Tests run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QD_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QD_MINGW_PREFIX}-windres)
set(CMAKE_AR ${QD_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QD_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${QD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic, so doubles round as on the native 64-bit build rather than in x87 registers;
# the runtime linked in, so the program is one file that needs no DLLs beside it.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(QD_WINE wine)
if(QD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QD_WINE})
endif()
