# The page of the web build, in BRAINFALL_WEB_OUT: index.html and its script, the game's .js and
# .wasm, its assets packed in brainfall.data (the same the desktop build draws, from
# BRAINFALL_NATIVE_ASSETS), the app manifest with the icons, the font the page fetches when a name
# needs it, and a service worker that keeps every file for offline play.
foreach(required BRAINFALL_WEB_OUT BRAINFALL_NATIVE_ASSETS BRAINFALL_NATIVE_ICONS)
    if(NOT ${required})
        message(FATAL_ERROR "The web build needs -D${required}=... (make web gives it)")
    endif()
endforeach()

set(web_source ${PROJECT_SOURCE_DIR}/web)
set(main_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# The fallback faces the text rasteriser looks for (SdlTextRasteriser::GlyphFallbackFonts), which
# the page fetches one at a time when a name needs one.
set(fallback_fonts /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
    /usr/share/fonts/truetype/nanum/NanumGothic.ttf
    /usr/share/fonts/truetype/noto/NotoSerifTibetan-Regular.ttf /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf)
foreach(script Devanagari Bengali Gurmukhi Gujarati Oriya Tamil Telugu Kannada Malayalam Sinhala Thai Lao Khmer
        Myanmar Ethiopic)
    list(APPEND fallback_fonts /usr/share/fonts/truetype/noto/NotoSans${script}-Regular.ttf)
endforeach()
foreach(font ${main_font} ${fallback_fonts})
    if(NOT EXISTS ${font})
        message(FATAL_ERROR "${font} is missing (scripts/install-deps.sh web installs it)")
    endif()
endforeach()

set_target_properties(brainfall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BRAINFALL_WEB_OUT})
target_link_options(brainfall PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # The assets come in brainfall.data, loaded by their own script; the save folder is IndexedDB.
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web
    "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency"
    "SHELL:-sEXPORTED_FUNCTIONS=_main")

# The assets made smaller to download (scripts/web-assets.sh), then packed with the font; both
# again only when the desktop's assets change. `make web` configures anew each time, so a new
# asset joins the list.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE native_assets ${BRAINFALL_NATIVE_ASSETS}/*)
set(web_assets ${CMAKE_CURRENT_BINARY_DIR}/web-assets)
set(data_pack ${CMAKE_CURRENT_BINARY_DIR}/data-pack)
add_custom_command(
    OUTPUT ${data_pack}/brainfall.data ${data_pack}/brainfall-data.js
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-assets.sh ${BRAINFALL_NATIVE_ASSETS} ${web_assets}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${data_pack}
    COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${data_pack}/brainfall.data
            --preload ${web_assets}@/assets ${main_font}@${main_font}
            --js-output=${data_pack}/brainfall-data.js
    DEPENDS ${native_assets} ${PROJECT_SOURCE_DIR}/scripts/web-assets.sh
    COMMENT "Packing the assets into brainfall.data"
    VERBATIM)
add_custom_target(web_data ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${data_pack}/brainfall.data ${data_pack}/brainfall-data.js
            ${BRAINFALL_WEB_OUT}
    DEPENDS ${data_pack}/brainfall.data ${data_pack}/brainfall-data.js
    VERBATIM)

add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRAINFALL_WEB_OUT}/icons ${BRAINFALL_WEB_OUT}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_source}/index.html ${web_source}/brainfall-page.js
            ${web_source}/manifest.webmanifest ${BRAINFALL_WEB_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${BRAINFALL_NATIVE_ICONS}/hicolor/192x192/apps/${BRAINFALL_APP_ID}.png ${BRAINFALL_WEB_OUT}/icons/icon-192.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${BRAINFALL_NATIVE_ICONS}/hicolor/512x512/apps/${BRAINFALL_APP_ID}.png ${BRAINFALL_WEB_OUT}/icons/icon-512.png
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${fallback_fonts} ${BRAINFALL_WEB_OUT}/fonts/
    # Last: the worker's list and version come from every file above.
    COMMAND ${CMAKE_COMMAND} -DPAGE=${BRAINFALL_WEB_OUT} -DTEMPLATE=${web_source}/sw.js.in
            -P ${PROJECT_SOURCE_DIR}/cmake/WebServiceWorker.cmake
    DEPENDS brainfall web_data ${web_source}/index.html ${web_source}/brainfall-page.js
            ${web_source}/manifest.webmanifest ${web_source}/sw.js.in
    COMMENT "Writing the page into ${BRAINFALL_WEB_OUT}"
    VERBATIM)
