# The installed CMake package: every library (as netcore::<name>) with its
# headers, the binding generator `bindgen` (netcore::bindgen_tool) and the
# net_add_bindgen function, found by a game with find_package(netcore CONFIG).
# The target net_package builds everything that is installed.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers keep the tree's src/-rooted paths under include/netcore.
set(NET_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/netcore)
set(NET_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/netcore)

if(NET_INSTALL)
  add_custom_target(net_package)
endif()

# net_install_library(<target> <dir under src>...): the library and the
# headers of its folders (with their subfolders).
function(net_install_library target)
  if(NOT NET_INSTALL)
    return()
  endif()
  install(TARGETS ${target} EXPORT netcoreTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(dir ${ARGN})
    if(EXISTS ${NET_SOURCE_ROOT}/${dir})
      install(DIRECTORY ${NET_SOURCE_ROOT}/${dir}/ DESTINATION ${NET_INSTALL_INCLUDEDIR}/${dir}
        FILES_MATCHING PATTERN "*.h")
    endif()
  endforeach()
  add_dependencies(net_package ${target})
endfunction()

# net_install_tool(<target> <export name>): an executable of the package.
function(net_install_tool target export_name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
  add_executable(netcore::${export_name} ALIAS ${target})
  if(NOT NET_INSTALL)
    return()
  endif()
  install(TARGETS ${target} EXPORT netcoreTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_dependencies(net_package ${target})
endfunction()

# Called once, after every target is defined.
function(net_install_package)
  if(NOT NET_INSTALL)
    return()
  endif()
  install(EXPORT netcoreTargets NAMESPACE netcore:: DESTINATION ${NET_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/netcoreConfig.cmake.in
    ${PROJECT_BINARY_DIR}/netcoreConfig.cmake INSTALL_DESTINATION ${NET_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/netcoreConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES
    ${PROJECT_BINARY_DIR}/netcoreConfig.cmake
    ${PROJECT_BINARY_DIR}/netcoreConfigVersion.cmake
    ${PROJECT_SOURCE_DIR}/cmake/NetBindgen.cmake
    DESTINATION ${NET_INSTALL_CMAKEDIR})
  # The generator's front end, compiled into each game's own generator.
  install(FILES ${PROJECT_SOURCE_DIR}/tools/bindgen/main.cpp
    ${PROJECT_SOURCE_DIR}/tools/bindgen/FrameworkTypes.cpp DESTINATION ${NET_INSTALL_CMAKEDIR}/bindgen)
endfunction()
