# Every layer is a library of its own, and its headers are found only through an include root of
# its own: a folder in the build tree that holds a link to the layer's folder (or to each of its
# headers) at the same path as in the source tree. Code that links a layer finds
# "engine/model/item.hpp"; code that does not finds no such file, so an include that points up or
# across the layers fails to build, the way a missing link does.

# vaz_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <path>...)
# Gives <target> an include root holding each <path> (a folder or a file, relative to the source
# tree's top).
function(vaz_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "vaz_include_root: ${path} is not in the source tree")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # A link left by an earlier configure is replaced (unlinked, never followed).
    if(IS_SYMLINK ${root}/${path})
      file(REMOVE ${root}/${path})
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vaz_layer(<target> <folder>)
# The static library of every .cpp in <folder>, whose include root holds <folder>.
function(vaz_layer target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  vaz_include_root(${target} PUBLIC ${folder})
endfunction()
