# The browser page's program (included from src/CMakeLists.txt in an emscripten build):
# squid.js and squid.wasm, the packed game data squid.data, beside the page that
# scripts/web/pack_page lays out around them.
add_executable(squid app/web_main.cpp)
target_link_libraries(squid PRIVATE squid_app)
squid_target_options(squid)
set_target_properties(squid PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# Through a file, so that no make or shell doubles or expands the "$".
set(squid_web_rsp ${CMAKE_CURRENT_BINARY_DIR}/squid_web_link.rsp)
file(WRITE ${squid_web_rsp}
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n"
     "-sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]\n"
     "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]\n")
target_link_options(squid PRIVATE
  "@${squid_web_rsp}"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  --preload-file ${PROJECT_SOURCE_DIR}/data@/data
  "--exclude-file=*README.md")
set_property(TARGET squid APPEND PROPERTY LINK_DEPENDS ${squid_web_rsp})
