# Installing the game as any other game on the system (cmake --install, make install PREFIX=):
#   games/brindlefort                               the binary
#   share/games/brindlefort/assets/                 its data, found relative to the binary
#   share/applications/org.brindlefort.Brindlefort.desktop
#   share/metainfo/org.brindlefort.Brindlefort.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/org.brindlefort.Brindlefort.png   (rendered by icongen)
#   share/man/man6/brindlefort.6
# Saves go where they always go, under the XDG data folder.
set(BRINDLEFORT_APP_ID org.brindlefort.Brindlefort)
set(BRINDLEFORT_INSTALL_BINDIR games)
set(BRINDLEFORT_INSTALL_DATADIR share/games/brindlefort)
file(RELATIVE_PATH BRINDLEFORT_INSTALLED_ASSETS "/${BRINDLEFORT_INSTALL_BINDIR}"
  "/${BRINDLEFORT_INSTALL_DATADIR}/assets")

function(brindlefort_install_rules)
  install(TARGETS brindlefort RUNTIME DESTINATION ${BRINDLEFORT_INSTALL_BINDIR})
  install(DIRECTORY "${BRINDLEFORT_GENERATED_ASSETS}/" DESTINATION "${BRINDLEFORT_INSTALL_DATADIR}/assets"
    PATTERN ".*-stamp" EXCLUDE PATTERN "icons" EXCLUDE PATTERN "BALANCE.md" EXCLUDE)
  install(FILES "${PROJECT_SOURCE_DIR}/data/${BRINDLEFORT_APP_ID}.desktop" DESTINATION share/applications)
  install(FILES "${PROJECT_SOURCE_DIR}/data/${BRINDLEFORT_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
  install(FILES "${PROJECT_SOURCE_DIR}/data/brindlefort.6" DESTINATION share/man/man6)
  foreach(size 16 24 32 48 64 128 256 512)
    install(FILES "${BRINDLEFORT_GENERATED_ASSETS}/icons/${size}.png"
      DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME "${BRINDLEFORT_APP_ID}.png")
  endforeach()
endfunction()
