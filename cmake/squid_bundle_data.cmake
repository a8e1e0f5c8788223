# cmake -DSOURCE=<data folder> -DDESTINATION=<assets folder> -P squid_bundle_data.cmake
#
# Copies the game data into a package's assets as <DESTINATION>/data, with the manifest that
# the game unpacks it by (src/app/bundled_data.hpp): a stamp of the content on the first
# line, then every file, relative to the data folder. The notes beside the content stay out.
if(NOT SOURCE OR NOT DESTINATION)
  message(FATAL_ERROR "give -DSOURCE=<data folder> -DDESTINATION=<assets folder>")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE} LIST_DIRECTORIES false ${SOURCE}/*)
list(FILTER files EXCLUDE REGEX "(^|/)README\\.md$")
list(SORT files)
file(REMOVE_RECURSE ${DESTINATION}/data)
set(hashes "")
foreach(name IN LISTS files)
  file(SHA256 ${SOURCE}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  get_filename_component(folder ${DESTINATION}/data/${name} DIRECTORY)
  file(COPY ${SOURCE}/${name} DESTINATION ${folder})
endforeach()
string(SHA256 stamp "${hashes}")
list(JOIN files "\n" listed)
file(WRITE ${DESTINATION}/data/manifest.txt "${stamp}\n${listed}\n")
list(LENGTH files count)
message(STATUS "bundled ${count} data files into ${DESTINATION}/data")
