# cmake --install: the two programs, the quorv library with its headers under
# include/quorv/, a CMake package (find_package(Quorv), target Quorv::quorv)
# and the manual.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorv)

# The headers include one another as "framework/generic_rv.h", so the
# installed include/quorv/ is on the path as well as include/ (for
# <quorv/framework/generic_rv.h>).
target_include_directories(quorv INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quorv>)

install(TARGETS quorv quorv_language quorv_families quorv_framework quorv_numeric quorv_platform
  EXPORT QuorvTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY
    ${PROJECT_SOURCE_DIR}/src/platform
    ${PROJECT_SOURCE_DIR}/src/numeric
    ${PROJECT_SOURCE_DIR}/src/framework
    ${PROJECT_SOURCE_DIR}/src/families
    ${PROJECT_SOURCE_DIR}/src/language
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorv
  FILES_MATCHING PATTERN "*.h")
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
