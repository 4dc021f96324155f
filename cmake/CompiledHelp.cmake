# The Windows help file: the function reference (HTML, from the method table) compiled
# into lorvane.chm with chmcmd (package fp-utils), beside the component.
#
#   lorvane_compiled_help(TARGET HTML_FILE CHM_FILE)
#
# The project file (.hhp) names the compiled file, the default topic, the title and the
# language (English, United States), and lists the one HTML file.
find_program(LORVANE_CHMCMD chmcmd REQUIRED DOC "fp-utils' compiler of HTML help")

function(lorvane_compiled_help target html chm)
  get_filename_component(html_name "${html}" NAME)
  get_filename_component(chm_name "${chm}" NAME)
  set(project_dir "${CMAKE_CURRENT_BINARY_DIR}/compiled-help")
  file(MAKE_DIRECTORY "${project_dir}")
  set(project_file "${project_dir}/lorvane.hhp")
  file(WRITE "${project_file}"
    "[OPTIONS]\n"
    "Compiled file=${chm_name}\n"
    "Default topic=${html_name}\n"
    "Title=lorvane ${PROJECT_VERSION} Function Reference\n"
    "Language=0x409 English (United States)\n"
    "\n"
    "[FILES]\n"
    "${html_name}\n")
  add_custom_command(OUTPUT "${chm}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${html}" "${project_dir}/${html_name}"
    COMMAND "${LORVANE_CHMCMD}" lorvane.hhp
    COMMAND "${CMAKE_COMMAND}" -E copy "${project_dir}/${chm_name}" "${chm}"
    WORKING_DIRECTORY "${project_dir}"
    DEPENDS "${html}" "${project_file}"
    COMMENT "Compiling the help file ${chm_name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${chm}")
endfunction()
