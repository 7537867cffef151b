# The browser build's libraries: static builds for Emscripten that
# scripts/web-deps.sh makes from Debian's source packages into one prefix
# (GORVANTA_WEB_PREFIX), found there and nowhere else.
if(NOT GORVANTA_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs -DGORVANTA_WEB_PREFIX (scripts/web.sh passes it)")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${GORVANTA_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${GORVANTA_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${GORVANTA_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)

# Static builds name their targets "-static"; the game links the plain names.
foreach(lib SDL2 SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# The game throws and catches its errors (bad files, bad scripts).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sUSE_SDL=0)
