# Run by cpack in its own install of the package's files (file(INSTALL) adds
# the DESTDIR it sets): the lintian overrides belong to the Debian package
# alone, not to make install.
file(INSTALL ${CPACK_BLIKOTARY_LINTIAN_OVERRIDES}
     DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides
     RENAME blikotary)
