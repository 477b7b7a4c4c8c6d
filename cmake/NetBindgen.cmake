# net_add_bindgen(<name> SOURCES <files that describe its types> [LIBS <targets>])
#
# Makes a binding generator: the `bindgen` front end built together with the
# given sources, so that it knows their described types as well as the
# framework's own. A program runs it, e.g. as a build step, to write the
# binding headers (`<name> --out <folder> <type full name>...`). Works in
# this tree, as a subproject and from the installed package, which carries
# the front end's sources in bindgen/ next to this file.
function(net_add_bindgen name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/bindgen)
  if(NOT EXISTS ${dir}/main.cpp)
    set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/bindgen)
  endif()
  add_executable(${name} ${dir}/main.cpp ${dir}/FrameworkTypes.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE netcore::bindgen ${ARG_LIBS})
  if(COMMAND net_target_flags)
    net_target_flags(${name})
  endif()
endfunction()
