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
include(CPack)
