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
