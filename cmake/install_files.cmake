# What an install places beside the game (which src/ installs): the manual page
# and, in the documentation folder, the licence and the changelog. The same
# files make the Debian package, so they are in the form Debian wants. The
# software centres' entry is cmake/software_centre.cmake's.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)

# gzip -9n stores no name and no time, so the compressed bytes depend on the
# text alone.
set(compressed_files)
function(install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${compressed}
                     DEPENDS ${source}
                     VERBATIM)
  install(FILES ${compressed} DESTINATION ${destination})
  set(compressed_files ${compressed_files} ${compressed} PARENT_SCOPE)
endfunction()

install_compressed(${PROJECT_SOURCE_DIR}/doc/blikotary.6 ${CMAKE_INSTALL_MANDIR}/man6)
install_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

# The licence in Debian's machine-readable copyright format, made from LICENSE
# so that the terms are written once: its notice line gives the Copyright
# field, the paragraphs from "Permission" on are the licence text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(copyright_notice ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 licence_terms)
string(STRIP "${licence_terms}" licence_terms)
# Continuation lines start with a blank; an empty line is written " .".
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms " ${licence_terms}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
