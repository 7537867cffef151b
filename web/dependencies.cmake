# The browser build's settings, once its libraries are found in the prefix
# (web/prefix.cmake).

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
