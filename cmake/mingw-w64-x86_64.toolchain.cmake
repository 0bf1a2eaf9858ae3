# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# The posix flavour of the compiler is taken: its C++ library has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QB_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(QB_MINGW_CXX NAMES ${QB_MINGW_TRIPLE}-g++-posix ${QB_MINGW_TRIPLE}-g++ REQUIRED)
find_program(QB_MINGW_CC NAMES ${QB_MINGW_TRIPLE}-gcc-posix ${QB_MINGW_TRIPLE}-gcc REQUIRED)
set(CMAKE_C_COMPILER ${QB_MINGW_CC})
set(CMAKE_CXX_COMPILER ${QB_MINGW_CXX})
set(CMAKE_RC_COMPILER ${QB_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QB_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static zlib, so that the programs need no DLL beside the system's own.
set(ZLIB_USE_STATIC_LIBS ON)
set(ZLIB_LIBRARY /usr/${QB_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "zlib for MinGW")
set(ZLIB_INCLUDE_DIR /usr/${QB_MINGW_TRIPLE}/include CACHE PATH "zlib headers for MinGW")

# Everything linked in: the C and C++ runtimes and winpthreads.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")  # the program handed out carries no symbols

# Tests and tools run through Wine, in a Wine folder of their own (tools/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh")
