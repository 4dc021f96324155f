# 32-bit Windows (i686-w64-mingw32): for 32-bit spreadsheet installations, which can load
# only a 32-bit in-process server. Built, not run here (no 32-bit Wine).
set(LORVANE_MINGW_TRIPLET i686-w64-mingw32)
set(LORVANE_MINGW_TRIPLET_ARCH i686)
set(CMAKE_SYSTEM_PROCESSOR x86)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake")
