# The web build's third-party libraries: the WebAssembly builds of SDL2, SDL2_mixer, SDL2_ttf,
# freetype and Bullet that scripts/build-web makes from Debian's sources into WOBBLE_WEB_DEPS,
# and the header-only libraries (glm, fmt, nlohmann-json) from the system's Debian packages.
# The targets have the names the native build gets from find_package/pkg-config, so the module
# lists stay the same. Emscripten's ports are never used: they download at link time.
set(WOBBLE_WEB_DEPS "$ENV{HOME}/.cache/wobble-web/prefix" CACHE PATH
    "Where scripts/build-web installed the wasm builds of the dependencies")
if(NOT EXISTS "${WOBBLE_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "no wasm dependencies in ${WOBBLE_WEB_DEPS}: build with scripts/build-web")
endif()
set(web_lib "${WOBBLE_WEB_DEPS}/lib")
set(web_inc "${WOBBLE_WEB_DEPS}/include")

# Symmetric transfer between routines needs real tail calls; exceptions are WebAssembly's own.
# No ASYNCIFY (it cannot be combined with tail calls): the page owns the loop (app/web).
add_compile_options(-mtail-call -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions)
# Warnings only clang raises stay visible but do not stop the web build: the native build
# (g++, warnings as errors) is where the code's warnings are held to.
add_compile_options(-Wno-error=unused-private-field)
# The compat <coroutine> maps onto the Coroutines TS, which clang 14 warns about on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The headers of the C++ standard library gaps of the web toolchain, ahead of the real ones.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/app/web/compat/include)

# Header-only libraries: only their own folders of /usr/include, never the rest of it (the
# host's C library headers must not shadow emscripten's).
set(web_host_inc "${PROJECT_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${web_host_inc}")
foreach(dir glm nlohmann fmt)
    if(NOT EXISTS "${web_host_inc}/${dir}")
        file(CREATE_LINK "/usr/include/${dir}" "${web_host_inc}/${dir}" SYMBOLIC)
    endif()
endforeach()

function(wobble_web_target name)
    cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
        INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}"
        INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

wobble_web_target(glm::glm INCLUDES ${web_host_inc})
# fmt's compiled part is small: header-only here rather than one more library to cross-build.
wobble_web_target(fmt::fmt INCLUDES ${web_host_inc} DEFINES FMT_HEADER_ONLY=1)
wobble_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_host_inc})
wobble_web_target(PkgConfig::SDL2 INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
wobble_web_target(PkgConfig::SDL2_MIXER INCLUDES ${web_inc}/SDL2
                  LIBS ${web_lib}/libSDL2_mixer.a ${web_lib}/libSDL2.a)
wobble_web_target(PkgConfig::SDL2_TTF INCLUDES ${web_inc}/SDL2 ${web_inc}/freetype2
                  LIBS ${web_lib}/libSDL2_ttf.a ${web_lib}/libfreetype.a ${web_lib}/libSDL2.a)
# GL comes from emscripten's WebGL 2 library; the epoxy header is a compat stand-in.
wobble_web_target(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# No synchronous URL reads in a browser: the URL reader reports that, and links no libcurl.
wobble_web_target(CURL::libcurl)
# Single-threaded wasm: the deform worker's jobs run on the main thread.
wobble_web_target(Threads::Threads)
add_library(wobble_bullet INTERFACE)
target_include_directories(wobble_bullet SYSTEM INTERFACE ${web_inc}/bullet)
target_link_libraries(wobble_bullet INTERFACE ${web_lib}/libBulletDynamics.a
                      ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
