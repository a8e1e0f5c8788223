# The game data as a package's assets: set SQUID_ASSETS_DIR to the Android project's assets
# folder (app/src/main/assets) and every build refreshes <SQUID_ASSETS_DIR>/data with the
# manifest the game unpacks it by at its first start (src/app/bundled_data.hpp). Any build
# can make it, so the bundle is checked on a desktop too.
set(SQUID_ASSETS_DIR "" CACHE PATH "Folder to bundle the game data into, as package assets")
if(SQUID_ASSETS_DIR)
  add_custom_target(squid_assets ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/data
            -DDESTINATION=${SQUID_ASSETS_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/squid_bundle_data.cmake
    COMMENT "Bundling the game data into ${SQUID_ASSETS_DIR}/data"
    VERBATIM)
endif()

