# The Debian package, made by cpack from the install rules: make package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME blikotary)
set(CPACK_PACKAGE_CONTACT "blikotary maintainers <maintainers@blikotary.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
# Lines of the long description, as they appear in the package.
set(CPACK_PACKAGE_DESCRIPTION
    "blikotary brings back a number-guessing game of the old PC text console,
exactly as it was, to the Linux terminal. The game thinks of a whole number
from 1 to 1000 and gives you 15 attempts; every wrong guess is rated with one
star (far away) to seven stars (just next to it). The texts are Czech,
without diacritics.

The screen is 80 columns wide, or 40 on a terminal narrower than 80 columns
at start; the game needs at least 24 rows.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_BLIKOTARY_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/install_lintian_overrides.cmake)
# Every time in the package is the changelog's latest entry's, as Debian's
# tools take it (SOURCE_DATE_EPOCH), unless the environment sets one: two
# builds of one source give the same bytes.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
string(REGEX REPLACE "^.*>  " "" release_date "${signature}")
execute_process(COMMAND date -d "${release_date}" +%s OUTPUT_VARIABLE source_date_epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_source_date.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${source_date_epoch})\n"
     "endif()\n")
include(CPack)
