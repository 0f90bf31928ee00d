# Read by cpack once per generator. The tarball unpacks to the tree itself;
# the .deb puts it in a folder of its own under /opt, since the stand-in
# host's libraries have generic names that do not belong in /usr/lib.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/velkor-cadcaeprep)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
endif()
