# The entry of software centres, in make install and the package alike: the
# AppStream component, the desktop entry that opens the game in a terminal,
# and its icon in the hicolor theme, each named by the component's id.
set(app_id invalid.blikotary.blikotary)

# The component's description is the package's, a paragraph for each.
string(REPLACE "\n\n" "</p>\n    <p>" appstream_description "${CPACK_PACKAGE_DESCRIPTION}")
string(REPLACE "&" "&amp;" appstream_description "${appstream_description}")
set(appstream_description "    <p>${appstream_description}</p>")
configure_file(${PROJECT_SOURCE_DIR}/packaging/blikotary.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${app_id}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/blikotary.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${app_id}.desktop)
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/blikotary.svg
        DESTINATION ${icons}/scalable/apps RENAME ${app_id}.svg)
foreach(size 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/blikotary-${size}.png
          DESTINATION ${icons}/${size}x${size}/apps RENAME ${app_id}.png)
endforeach()
