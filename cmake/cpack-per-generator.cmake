# Read by cpack once per generator. The tarball unpacks to the tree itself;
# the .deb puts it in a folder of its own under /opt, since the stand-in
# host's libraries have generic names that do not belong in /usr/lib.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CPACK_VELKOR_DEB_PREFIX})
  list(APPEND CPACK_COMPONENTS_ALL debian)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  # The -dbgsym package takes the symbols out of the binaries itself, so they
  # reach it unstripped.
  set(CPACK_STRIP_FILES OFF)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
