# Every outside library comes from Debian's packages (scripts/setup installs
# them) and is wrapped in one imported target named deps::<what>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(JPEG REQUIRED)

function(client_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${module})
  add_library(deps::${name} ALIAS PkgConfig::${name})
endfunction()

client_pkg(sdl2 sdl2)
client_pkg(sdl2_mixer SDL2_mixer)
client_pkg(gles glesv2)
client_pkg(egl egl)
client_pkg(png libpng)
client_pkg(webp libwebp)
client_pkg(freetype freetype2)
client_pkg(curl libcurl)
client_pkg(crypto libcrypto)
client_pkg(zlib zlib)
client_pkg(jsoncpp jsoncpp)
# Header-only; include it from .cpp files only, its templates are heavy.
client_pkg(rapidjson RapidJSON)
client_pkg(tinyxml2 tinyxml2)
client_pkg(luajit luajit)
add_library(deps::jpeg ALIAS JPEG::JPEG)

# tolua++ and lua-cjson ship static archives built for Lua 5.1; they link
# against LuaJIT's 5.1 ABI. PUC Lua is never linked.
find_library(TOLUA_LIB NAMES libtolua++5.1.a PATHS /usr/lib /usr/lib/x86_64-linux-gnu REQUIRED)
find_path(TOLUA_INCLUDE NAMES tolua++.h PATHS /usr/include/lua5.1 /usr/include REQUIRED)
find_library(CJSON_LIB NAMES liblua5.1-cjson.a PATHS /usr/lib/x86_64-linux-gnu /usr/lib REQUIRED)
add_library(deps_lua INTERFACE)
target_link_libraries(deps_lua INTERFACE ${TOLUA_LIB} ${CJSON_LIB} PkgConfig::luajit)
target_include_directories(deps_lua INTERFACE ${TOLUA_INCLUDE})
add_library(deps::lua ALIAS deps_lua)
