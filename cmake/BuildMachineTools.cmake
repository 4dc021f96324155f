# Programs of this project that the build runs on the build machine: the help file's
# generator and the type library's. A native build runs them as they are. A Windows
# build runs its own 64-bit programs under Wine, in the Wine prefix LORVANE_WINE_PREFIX;
# a 32-bit build cannot run its own (no 32-bit Wine here), so it runs the 64-bit build's
# copies from LORVANE_BUILD_MACHINE_TOOLS_DIR, which give the same output.
#
#   lorvane_tool_command(command lorvane_help_generator)
#   add_custom_command(OUTPUT ... COMMAND ${command} ARGS... DEPENDS ${command_DEPENDS})
set(LORVANE_WINE_PREFIX "${PROJECT_SOURCE_DIR}/build-windows/wine" CACHE PATH
    "The Wine prefix in which a Windows build runs its generators")
set(LORVANE_BUILD_MACHINE_TOOLS_DIR "" CACHE PATH
    "A 64-bit Windows build's folder whose generators a 32-bit build runs")

function(lorvane_tool_command out_var target)
  if(NOT CMAKE_CROSSCOMPILING)
    set(${out_var} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${out_var}_DEPENDS ${target} PARENT_SCOPE)
    return()
  endif()
  set(wine_run "${CMAKE_COMMAND}" -E env "WINEPREFIX=${LORVANE_WINE_PREFIX}" WINEDEBUG=-all wine)
  if(LORVANE_BUILD_MACHINE_TOOLS_DIR)
    set(${out_var} ${wine_run} "${LORVANE_BUILD_MACHINE_TOOLS_DIR}/${target}.exe" PARENT_SCOPE)
    set(${out_var}_DEPENDS "${LORVANE_BUILD_MACHINE_TOOLS_DIR}/${target}.exe" PARENT_SCOPE)
  else()
    set(${out_var} ${wine_run} $<TARGET_FILE:${target}> PARENT_SCOPE)
    set(${out_var}_DEPENDS ${target} PARENT_SCOPE)
  endif()
endfunction()
