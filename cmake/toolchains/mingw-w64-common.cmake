# Cross-compiling for Windows with Debian's mingw-w64, shared by the two bitnesses'
# toolchain files, which set LORVANE_MINGW_TRIPLET first.
#
# The -posix compilers: the -win32 variant of GCC 12 has no std::thread or std::mutex.
# PCRE2 comes from its own cross-build (scripts/windows/fetch-pcre2.sh), found through
# pkg-config in LORVANE_PCRE2_PREFIX only, never the build machine's Linux copy.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${LORVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LORVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LORVANE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LORVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT LORVANE_PCRE2_PREFIX)
  set(LORVANE_PCRE2_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build-windows/pcre2/${LORVANE_MINGW_TRIPLET_ARCH}")
endif()
set(LORVANE_PCRE2_PREFIX "${LORVANE_PCRE2_PREFIX}" CACHE PATH "Where PCRE2 for this bitness is installed")
list(APPEND CMAKE_FIND_ROOT_PATH "${LORVANE_PCRE2_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${LORVANE_PCRE2_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config of the build machine")

# No DLL of the compiler's runtime beside the component: libgcc, libstdc++ and
# winpthread linked in, so that the files need only what Windows ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
