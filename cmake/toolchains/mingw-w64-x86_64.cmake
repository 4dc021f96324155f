# 64-bit Windows (x86_64-w64-mingw32): the build that the tests run under Wine.
set(LORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(LORVANE_MINGW_TRIPLET_ARCH x86_64)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")
