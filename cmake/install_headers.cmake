# Run by cmake --install: the library's headers into <prefix>/include/quorv/,
# each include of another library header written as <quorv/...>, so that a
# program puts only <prefix>/include on its path and the library's folder
# names (platform/, numeric/, ...) never meet its own.
# Set before it runs: QUORV_SOURCE_DIR (the source tree's src/) and
# QUORV_INCLUDE_DIR (the include folder below the prefix).
set(library_folders platform numeric framework families language)
string(JOIN "|" folder_alternatives ${library_folders})
foreach(folder IN LISTS library_folders)
  file(GLOB_RECURSE headers RELATIVE "${QUORV_SOURCE_DIR}" "${QUORV_SOURCE_DIR}/${folder}/*.h")
  foreach(header IN LISTS headers)
    file(READ "${QUORV_SOURCE_DIR}/${header}" text)
    string(REGEX REPLACE "#include \"((${folder_alternatives})/[^\"]+)\"" "#include <quorv/\\1>" text "${text}")
    set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${QUORV_INCLUDE_DIR}/quorv/${header}")
    message(STATUS "Installing: ${destination}")
    file(WRITE "${destination}" "${text}")
  endforeach()
endforeach()
