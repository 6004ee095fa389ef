# client_tolua(<target> NAME <package> PKG <file.pkg>)
# Generates the Lua binding unit of a package with Debian's tolua++ generator
# (tolua++5.1, package libtolua++5.1-dev) into the build folder and adds it
# to <target>. The generator runs in the package file's folder, so $pfile
# paths are relative to it; every .pkg under that folder is a dependency.
# The hook file and the post-step under bindings/generator cover what the
# generator does not do by itself (handler ids, tracked pushes, collectors
# of value results whose type has no class table). Nothing generated is
# committed: the unit is rebuilt whenever a .pkg or the step changes.
find_program(TOLUA_GENERATOR NAMES tolua++5.1)
if(NOT TOLUA_GENERATOR)
  message(FATAL_ERROR "tolua++5.1 (the binding generator) was not found: run scripts/setup, "
                      "which installs it with the Debian package libtolua++5.1-dev")
endif()

set(CLIENT_TOLUA_DIR ${CMAKE_SOURCE_DIR}/bindings/generator)

function(client_tolua target)
  cmake_parse_arguments(A "" "NAME;PKG" "" ${ARGN})
  get_filename_component(pkg_dir ${A_PKG} DIRECTORY)
  file(GLOB_RECURSE pkgs CONFIGURE_DEPENDS ${pkg_dir}/*.pkg)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(raw ${out_dir}/Lua${A_NAME}.raw.cpp)
  set(out ${out_dir}/Lua${A_NAME}.cpp)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${TOLUA_GENERATOR} -L ${CLIENT_TOLUA_DIR}/hook.lua -n ${A_NAME} -o ${raw} ${A_PKG}
    COMMAND ${CMAKE_COMMAND} -DIN=${raw} -DOUT=${out} -P ${CLIENT_TOLUA_DIR}/finish.cmake
    WORKING_DIRECTORY ${pkg_dir}
    DEPENDS ${pkgs} ${CLIENT_TOLUA_DIR}/hook.lua ${CLIENT_TOLUA_DIR}/finish.cmake
    COMMENT "Generating the Lua bindings of ${A_NAME}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
