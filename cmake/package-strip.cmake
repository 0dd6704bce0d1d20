# Run by CPack on the package's files before it packs them: strips the programs
# as Debian's own packages are stripped, without the compiler's notes
# (.comment, .note), which only make them bigger.
find_program(ONDRILL_STRIP strip REQUIRED)
file(GLOB ondrill_programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS ondrill_programs)
  execute_process(COMMAND ${ONDRILL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
