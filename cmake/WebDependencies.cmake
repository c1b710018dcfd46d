# The web build's libraries, under the names the native build finds them by: SDL2, Bullet,
# Recast/Detour, SQLite, Dear ImGui, stb, fmt and spdlog as built by scripts/web-deps into
# DEPOT_WEB_DEPS, and the header-only libraries linked in there from their Debian packages.
set(DEPOT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where scripts/web-deps built the web libraries")
if(NOT EXISTS "${DEPOT_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing in ${DEPOT_WEB_DEPS}; run scripts/web-deps")
endif()
set(web_include "${DEPOT_WEB_DEPS}/include")

# Defines an imported target NAME of static library FILE (or headers only when FILE is "").
function(depot_web_library name file)
  if(file)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${DEPOT_WEB_DEPS}/lib/${file}")
  else()
    add_library(${name} INTERFACE IMPORTED GLOBAL)
  endif()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

depot_web_library(glm::glm "" "${web_include}")
depot_web_library(nlohmann_json::nlohmann_json "" "${web_include}")
depot_web_library(fmt::fmt libfmt.a "${web_include}")
depot_web_library(spdlog::spdlog libspdlog.a "${web_include}")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
depot_web_library(CLI11::CLI11 "" "${web_include}")
depot_web_library(SDL2::SDL2 libSDL2.a "${web_include}/SDL2")
# SDL's sound calls two helpers of emscripten's own JavaScript (dynCall, and
# autoResumeAudioContext, which starts the browser's audio once the player first touches the
# page); their names begin with a dollar sign, so they come from a file, untouched by the shell.
target_link_options(SDL2::SDL2 INTERFACE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/WebSdlFunctions.json")
depot_web_library(SQLite::SQLite3 libsqlite3.a "${web_include}")
depot_web_library(LinearMath libLinearMath.a "${web_include}/bullet")
depot_web_library(BulletCollision libBulletCollision.a "${web_include}/bullet")
depot_web_library(BulletDynamics libBulletDynamics.a "${web_include}/bullet")
set(BULLET_ROOT_DIR "${DEPOT_WEB_DEPS}")
set(BULLET_INCLUDE_DIR "include/bullet")
set(RECAST_INCLUDE_DIR "${web_include}/recastnavigation")
set(RECAST_LIBRARY "${DEPOT_WEB_DEPS}/lib/libRecast.a")
set(DETOUR_LIBRARY "${DEPOT_WEB_DEPS}/lib/libDetour.a")
set(DETOUR_CROWD_LIBRARY "${DEPOT_WEB_DEPS}/lib/libDetourCrowd.a")
depot_web_library(PkgConfig::STB libstb.a "${web_include}/stb")
depot_web_library(PkgConfig::IMGUI libimgui.a "${web_include}/imgui")
target_link_libraries(PkgConfig::IMGUI INTERFACE PkgConfig::STB)
# Emscripten provides the OpenGL ES 3.0 functions itself, over WebGL 2: there is no loader.
depot_web_library(PkgConfig::EPOXY "")
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# C++ exceptions (the scene and settings readers catch the JSON library's) as WebAssembly ones.
add_compile_options(-fwasm-exceptions)
# Emscripten's libc++ has only <experimental/coroutine> (see platform/scene/Coroutine.h), which
# clang 14 accepts with this warning.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

# Called once the game's targets exist. Each of the game's files would otherwise parse the same
# large headers again (the JSON library, spdlog, the scene), which doubles the web build's time.
function(depot_web_finish_targets)
  set(scene_headers <string> <vector> <memory> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
    "${CMAKE_SOURCE_DIR}/src/platform/Log.h" "${CMAKE_SOURCE_DIR}/src/platform/engine/Engine.h"
    "${CMAKE_SOURCE_DIR}/src/platform/scene/GameObject.h"
    "${CMAKE_SOURCE_DIR}/src/platform/scene/Component.h")
  target_precompile_headers(depot_platform PRIVATE ${scene_headers} <nlohmann/json.hpp>)
  target_precompile_headers(depot_game PRIVATE ${scene_headers}
    "${CMAKE_SOURCE_DIR}/src/game/core/GameManager.h")
  target_precompile_headers(depot_app PRIVATE ${scene_headers})
  # The game links in the build folder, where emscripten's loader names its .data file by a
  # relative path (it writes the output's path as given into the .js), and is then copied
  # beside the page.
  add_custom_command(TARGET parcel-depot POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy parcel-depot.js parcel-depot.wasm parcel-depot.data
      "${DEPOT_WEB_OUTPUT}/"
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:parcel-depot>" VERBATIM)
  # Clang 14 crashes in its inliner on this file's sequences at -O2.
  set_source_files_properties("${CMAKE_SOURCE_DIR}/src/game/boosts/DroneController.cpp"
    TARGET_DIRECTORY depot_game PROPERTIES COMPILE_OPTIONS -O1)
endfunction()
