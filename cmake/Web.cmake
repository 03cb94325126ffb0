# The browser build (emcmake): the libraries come from the prefix that scripts/install-web-deps
# builds, as imported targets of the same names the desktop build finds. Each links its archive by
# path: a bare -lSDL2 would make the compiler fetch its own SDL port.

set(CHATQUEST_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "The prefix with the libraries built for the browser")
set(web_prefix "${CHATQUEST_WEB_PREFIX}")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${web_prefix}: run scripts/install-web-deps")
endif()

function(chatquest_web_library target archive)
  cmake_parse_arguments(L "" "" "INCLUDES;LINKS" ${ARGN})
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${web_prefix}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${L_LINKS}")
endfunction()

chatquest_web_library(Freetype::Freetype libfreetype.a INCLUDES "${web_prefix}/include/freetype2")
chatquest_web_library(SDL2::SDL2 libSDL2.a INCLUDES "${web_prefix}/include/SDL2")
chatquest_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a
  INCLUDES "${web_prefix}/include/SDL2" LINKS "SDL2::SDL2;Freetype::Freetype")
chatquest_web_library(SDL2_image::SDL2_image libSDL2_image.a
  INCLUDES "${web_prefix}/include/SDL2" LINKS SDL2::SDL2)
chatquest_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a
  INCLUDES "${web_prefix}/include/SDL2" LINKS SDL2::SDL2)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")

# simdjson is built from its one amalgamated source; without SIMD for the browser it takes its
# portable kernel.
add_library(simdjson_web STATIC "${web_prefix}/src/simdjson.cpp")
target_include_directories(simdjson_web SYSTEM PUBLIC "${web_prefix}/src")
target_compile_options(simdjson_web PRIVATE -Wno-\#pragma-messages)  # "not a 64-bit target"
add_library(simdjson::simdjson ALIAS simdjson_web)

# The toolchain's libc++ has its coroutine support only under <experimental/coroutine>; a
# compatibility header gives the standard names (the compiler's warning that it looks them up
# there is expected). A coroutine that hands over to another one is a tail call, which needs
# WebAssembly's tail calls.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)
# The game reports content errors by exception.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Links the game as a page: chatquest.html with its .js, .wasm and the assets packed in a
# preload file (.data) mounted at /assets before main runs, then the page's own files next to it
# (scripts/web-package). The packed assets are a staged copy whose fonts keep only the
# characters the game uses.
function(chatquest_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set(staged "${CMAKE_BINARY_DIR}/web-assets")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE source_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/*.h")
  add_custom_command(
    OUTPUT "${staged}.stamp"
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-package" assets "${CMAKE_SOURCE_DIR}" "${staged}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${staged}.stamp"
    DEPENDS ${asset_files} ${source_files} "${CMAKE_SOURCE_DIR}/scripts/web-package"
    COMMENT "Staging the browser's assets"
    VERBATIM)
  add_custom_target(${target}_assets DEPENDS "${staged}.stamp")
  add_dependencies(${target} ${target}_assets)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${web}/shell.html"
    "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--pre-js ${web}/notifications.js"
    "SHELL:--pre-js ${web}/speech.js"
    "SHELL:--preload-file ${staged}@/assets"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMINIFY_HTML=0
    # SDL's browser code calls these library functions; a "$" in a flag does not survive
    # CMake, so the list comes from a response file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/shell.html;${web}/pre.js;${web}/notifications.js;${web}/speech.js;${web}/library-functions.json;${web}/loader.js;${web}/sw.js;${staged}.stamp")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-package" page "${CMAKE_SOURCE_DIR}"
            "$<TARGET_FILE_DIR:${target}>"
    VERBATIM)
endfunction()
