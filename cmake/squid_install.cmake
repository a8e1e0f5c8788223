# `cmake --install` lays the game out as a desktop expects it, under any prefix:
#   bin/squid, bin/squid-save
#   share/squid/data/...                       the content, found from bin/ by a relative path
#   share/applications/squid.desktop           the menu entry
#   share/icons/hicolor/scalable/apps/squid.svg the icon (the game's own art)
if(NOT TARGET squid OR EMSCRIPTEN)
  return()  # a phone's or a browser's build is a package, not an install
endif()
install(TARGETS squid RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET squid-save)
  install(TARGETS squid-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The notes beside the content are for its makers, not the game.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/squid/data
        PATTERN "README.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/dist/squid.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/Img/App/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME squid.svg)
