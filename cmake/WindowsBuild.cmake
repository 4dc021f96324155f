# The Windows build, cross-compiled with mingw-w64 (cmake/toolchains/, the presets
# windows-x64 and windows-x86): the library linked statically into the automation server
# lorvane.dll (hosts/windows/) and into the command line lorvane.exe, and the Windows
# test programs. Every program and the component go into one folder, beside the help
# file, as they are copied to a Windows machine.
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
endif()
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

# Unicode Windows functions (the W forms) and no min/max macros over std::min/std::max.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

add_subdirectory(src)
add_subdirectory(hosts/cli)
if(EXISTS "${PROJECT_SOURCE_DIR}/hosts/windows/CMakeLists.txt")
  add_subdirectory(hosts/windows)
endif()
if(EXISTS "${PROJECT_SOURCE_DIR}/tests/windows/CMakeLists.txt")
  add_subdirectory(tests/windows)
endif()
if(EXISTS "${PROJECT_SOURCE_DIR}/bench/windows/CMakeLists.txt")
  add_subdirectory(bench/windows)
endif()
