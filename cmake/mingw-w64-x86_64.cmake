# Builds for 64-bit Windows with Debian's mingw-w64 cross compiler, in its
# POSIX threads variant (std::thread and std::mutex need it).
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=<folder of the cross-built libraries>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVLIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVLIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVLIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVLIN_MINGW_TRIPLET}-windres)

# Libraries and headers come from the cross compiler's own folder and the
# folders named in CMAKE_PREFIX_PATH, never from the build machine; programs
# (wx-config among them) are run from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVLIN_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program carries the C and C++ runtimes and the threads library in
# itself: it needs only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A release program goes out without its symbols: half the size to download.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
