# Every third-party library, found once here and exposed as a dep:: target.
# The Debian packages that provide them are listed in scripts/install-deps.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(brindlefort_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
endfunction()

brindlefort_pkg(SDL2 sdl2)
brindlefort_pkg(SDL2_MIXER SDL2_mixer)
brindlefort_pkg(EPOXY epoxy)
brindlefort_pkg(EGL egl)
brindlefort_pkg(FREETYPE freetype2)
brindlefort_pkg(FONTCONFIG fontconfig)
brindlefort_pkg(SQLITE3 sqlite3)
brindlefort_pkg(BULLET bullet)

find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(dep_sdl2 INTERFACE)
target_link_libraries(dep_sdl2 INTERFACE PkgConfig::SDL2)
add_library(dep::sdl2 ALIAS dep_sdl2)

add_library(dep_sdl2_mixer INTERFACE)
target_link_libraries(dep_sdl2_mixer INTERFACE PkgConfig::SDL2_MIXER PkgConfig::SDL2)
add_library(dep::sdl2_mixer ALIAS dep_sdl2_mixer)

add_library(dep_gl INTERFACE)
target_link_libraries(dep_gl INTERFACE PkgConfig::EPOXY PkgConfig::EGL)
add_library(dep::gl ALIAS dep_gl)

add_library(dep_freetype INTERFACE)
target_link_libraries(dep_freetype INTERFACE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
add_library(dep::freetype ALIAS dep_freetype)

add_library(dep_sqlite INTERFACE)
target_link_libraries(dep_sqlite INTERFACE PkgConfig::SQLITE3)
add_library(dep::sqlite ALIAS dep_sqlite)

add_library(dep_bullet INTERFACE)
target_link_libraries(dep_bullet INTERFACE PkgConfig::BULLET)
add_library(dep::bullet ALIAS dep_bullet)

# Recast, Detour and DetourCrowd ship plain libraries and headers without a config file.
find_path(RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(dep_recast INTERFACE)
target_include_directories(dep_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(dep_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
add_library(dep::recast ALIAS dep_recast)

# Header-only libraries.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
add_library(dep_tinygltf INTERFACE)
target_include_directories(dep_tinygltf SYSTEM INTERFACE ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(dep_tinygltf INTERFACE nlohmann_json::nlohmann_json)
add_library(dep::tinygltf ALIAS dep_tinygltf)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(dep::stb ALIAS dep_stb)

add_library(dep_json INTERFACE)
target_link_libraries(dep_json INTERFACE nlohmann_json::nlohmann_json)
add_library(dep::json ALIAS dep_json)

add_library(dep_glm INTERFACE)
target_link_libraries(dep_glm INTERFACE glm::glm)
# The world is left-handed like the usual game engines: +X right, +Y up, +Z forward; glm builds
# left-handed view and projection matrices to match.
target_compile_definitions(dep_glm INTERFACE GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)
add_library(dep::glm ALIAS dep_glm)
