# cmake --install: the two programs, the quorv library with its headers under
# include/quorv/, a CMake package (find_package(Quorv), target Quorv::quorv)
# and the manual.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorv)

# A program includes <quorv/framework/generic_rv.h>: only include/ is on its path.
target_include_directories(quorv INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS quorv quorv_language quorv_families quorv_framework quorv_numeric quorv_platform
  EXPORT QuorvTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The headers, their includes of one another written as <quorv/...>.
install(CODE "set(QUORV_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/src\")
set(QUORV_INCLUDE_DIR \"${CMAKE_INSTALL_INCLUDEDIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_headers.cmake)
install(EXPORT QuorvTargets NAMESPACE Quorv:: DESTINATION ${QUORV_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvConfig.cmake
  INSTALL_DESTINATION ${QUORV_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvConfig.cmake ${PROJECT_BINARY_DIR}/QuorvConfigVersion.cmake
  DESTINATION ${QUORV_PACKAGE_DIR})

install(TARGETS duxel duxel-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
