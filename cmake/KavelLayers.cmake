# Each library shows the libraries above it its own headers and nothing else.
#
# kavel_expose_headers(<target> <prefix> <folder>) links every header directly
# in <folder> into an include folder of the target's own, where it is reached
# as "<prefix>/<name>.h" by the target and by whatever links it. No include
# folder holds the whole source tree, so a lower layer that includes a higher
# one fails to compile.
function(kavel_expose_headers target prefix folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root}/${prefix})
  file(MAKE_DIRECTORY ${root}/${prefix})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
