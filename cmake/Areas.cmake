# client_area(<name> [INCLUDE_SUBDIRS] [DIR <folder>] [AS <prefix>]
#             [SKIP <subfolders>...] [LIBS <targets>...])
# One static library for one folder of the tree (DIR, default <name>).
#
# Its public include folder is the folder's parent view:
# - by default the folder itself (and, with INCLUDE_SUBDIRS, each of its
#   subfolders, so the engine's headers are reached by their plain names as
#   the game code expects);
# - with AS <prefix>, a root of its own under the build folder that holds one
#   link, <prefix> -> the folder. Headers are then written "<prefix>/...",
#   and nothing beside the folder (a rank above it) can be reached through
#   that root, so an upward include fails to compile.
# SKIP leaves out subfolders that are libraries of their own.
function(client_area name)
  cmake_parse_arguments(A "INCLUDE_SUBDIRS" "DIR;AS" "LIBS;SKIP" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${name})
  endif()
  set(root ${CMAKE_SOURCE_DIR}/${A_DIR})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(skip ${A_SKIP})
    list(FILTER srcs EXCLUDE REGEX "^${root}/${skip}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  if(A_AS)
    set(view ${CMAKE_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${view})
    file(CREATE_LINK ${root} ${view}/${A_AS} SYMBOLIC)
    set(incs ${view})
  else()
    set(incs ${root})
  endif()
  if(A_INCLUDE_SUBDIRS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
    foreach(h ${headers})
      get_filename_component(d ${h} DIRECTORY)
      list(APPEND incs ${d})
    endforeach()
    list(REMOVE_DUPLICATES incs)
  endif()
  target_include_directories(${name} PUBLIC ${incs})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()
