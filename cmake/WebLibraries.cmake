# The web build's platform libraries: static archives built with emscripten by scripts/web-libs.sh
# (from Debian's sources), given the names the desktop build finds with pkg-config, so that the
# engine's backends link them unchanged.
if(NOT BRAINFALL_WEB_LIBS OR NOT EXISTS "${BRAINFALL_WEB_LIBS}")
    message(FATAL_ERROR "The web build needs -DBRAINFALL_WEB_LIBS=PREFIX/brainfall-web-libs.cmake, "
                        "which scripts/web-libs.sh writes (make web runs it)")
endif()
include("${BRAINFALL_WEB_LIBS}")

function(brainfall_web_alias name)
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
    set_property(TARGET PkgConfig::${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
endfunction()

brainfall_web_alias(SDL2 web::SDL2)
brainfall_web_alias(PNG web::png)
brainfall_web_alias(SDL2_TTF web::SDL2_ttf)
brainfall_web_alias(FRIBIDI web::fribidi)
brainfall_web_alias(SDL2_MIXER web::SDL2_mixer)
brainfall_web_alias(BULLET web::Bullet)
# WebGL2 comes with emscripten's own GL library; there is nothing to load the calls with.
brainfall_web_alias(EPOXY)

# The header-only libraries, from the machine's packages (libglm-dev, nlohmann-json3-dev), each
# through a folder of its own: the machine's whole include folder would shadow emscripten's libc.
set(header_folder ${CMAKE_BINARY_DIR}/header-libraries)
foreach(library nlohmann glm)
    if(NOT EXISTS /usr/include/${library})
        message(FATAL_ERROR "/usr/include/${library} is missing (scripts/install-deps.sh installs it)")
    endif()
    file(MAKE_DIRECTORY ${header_folder})
    file(CREATE_LINK /usr/include/${library} ${header_folder}/${library} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json glm::glm PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${header_folder})

# The game's error handling throws and catches: without this every throw aborts the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
