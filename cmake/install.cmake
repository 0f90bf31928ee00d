# What `cmake --install` lays out, and the packages CPack makes of it:
#   bin/velkor-host, lib/ (the library and the stand-in host's libraries),
#   share/java/ (the jars with their sources, javadoc and POMs), share/doc/.
# velkor-host finds lib/ and share/java/ beside its own folder, so the tree
# runs from wherever it is unpacked. Plain lib/, not the multiarch folder a
# /usr prefix would give: the launcher looks for ../lib.
set(velkor_doc_dir share/doc/${VELKOR_PACKAGE})
set(velkor_libraries velkorjava_cadcaeprep velkorhost velkorjavacoreutils orv halm)
# Every built file the install copies, for the check below and the target
# `installable` (which `make run` builds with the example).
set(velkor_installed_files)
set(velkor_installed_targets ${velkor_libraries})
foreach(library IN LISTS velkor_libraries)
  list(APPEND velkor_installed_files $<TARGET_FILE:${library}>)
endforeach()
if(TARGET velkor_host)
  list(APPEND velkor_installed_files $<TARGET_FILE:velkor_host>)
  list(APPEND velkor_installed_targets velkor_host)
endif()
if(VELKOR_JAVA OR NOT WIN32)
  foreach(jar velkor_java velkor_host_java)
    list(APPEND velkor_installed_files $<TARGET_PROPERTY:${jar},JAR_FILE> $<TARGET_PROPERTY:${jar},VELKOR_SOURCES_JAR>
      $<TARGET_PROPERTY:${jar},VELKOR_JAVADOC_JAR> $<TARGET_PROPERTY:${jar},VELKOR_POM>)
    list(APPEND velkor_installed_targets ${jar}_companions)
  endforeach()
  get_target_property(velkor_api_html javadoc VELKOR_API_HTML)
  list(APPEND velkor_installed_files ${velkor_api_html}/index.html)
  list(APPEND velkor_installed_targets javadoc)
endif()
if(TARGET velkor_example)
  list(APPEND velkor_installed_files $<TARGET_PROPERTY:velkor_example,JAR_FILE>)
  list(APPEND velkor_installed_targets velkor_example)
endif()
add_custom_target(installable)
add_dependencies(installable ${velkor_installed_targets})
# First of all rules: an install from a build that lacks a file copies
# nothing, rather than stopping halfway and leaving a partial tree.
set(velkor_installed_list)
foreach(file IN LISTS velkor_installed_files)
  string(APPEND velkor_installed_list " \"${file}\"")
endforeach()
install(CODE "
  set(missing)
  foreach(file IN ITEMS ${velkor_installed_list})
    if(NOT EXISTS \"\${file}\")
      list(APPEND missing \"  \${file}\")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing \"\\n\" missing)
    message(FATAL_ERROR \"Not built yet, so nothing was installed:\\n\${missing}\\n\"
      \"Build them first: cmake --build ${CMAKE_BINARY_DIR} --target installable (make run does), \"
      \"or build everything: cmake --build ${CMAKE_BINARY_DIR}\")
  endif()" COMPONENT runtime)

if(WIN32)
  # A DLL is found beside what loads it: the DLLs go together into bin/.
  install(TARGETS ${velkor_libraries} RUNTIME DESTINATION bin COMPONENT runtime)
else()
  install(TARGETS ${velkor_libraries} LIBRARY DESTINATION lib COMPONENT runtime)
endif()
if(TARGET velkor_host)
  install(TARGETS velkor_host RUNTIME DESTINATION bin COMPONENT runtime)
endif()
if(VELKOR_JAVA OR NOT WIN32)
  foreach(jar velkor_java velkor_host_java)
    install(FILES
      $<TARGET_PROPERTY:${jar},JAR_FILE>
      $<TARGET_PROPERTY:${jar},VELKOR_SOURCES_JAR>
      $<TARGET_PROPERTY:${jar},VELKOR_JAVADOC_JAR>
      $<TARGET_PROPERTY:${jar},VELKOR_POM>
      DESTINATION share/java COMPONENT runtime)
  endforeach()
  install(DIRECTORY ${velkor_api_html}/ DESTINATION ${velkor_doc_dir}/api
    COMPONENT runtime)
endif()
if(TARGET velkor_example)
  install(FILES $<TARGET_PROPERTY:velkor_example,JAR_FILE> DESTINATION share/java COMPONENT runtime)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/src/ DESTINATION ${velkor_doc_dir}/examples COMPONENT runtime)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${velkor_doc_dir} COMPONENT runtime)
# At the paths README.md links them by, so its links resolve in the installed tree too.
foreach(doc docs/MAINTAINERS.md host/README.md bridge/README.md bridge/windows/README.md)
  get_filename_component(doc_dir ${doc} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${doc} DESTINATION ${velkor_doc_dir}/${doc_dir} COMPONENT runtime)
endforeach()

# The .deb's own tree, outside which Debian wants two things of the package:
# velkor-host on PATH, and the copyright file in /usr/share/doc/<package>.
# Component `debian` lays them beside the tree; only the .deb takes it
# (cpack-per-generator.cmake), never an install into a prefix of one's own.
set(CPACK_PACKAGE_NAME ${VELKOR_PACKAGE})
set(CPACK_PACKAGE_CONTACT "velkor developers")
set(CPACK_VELKOR_DEB_PREFIX ${VELKOR_DEB_PREFIX})
if(NOT WIN32)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE velkor_license_text)
  # The copyright format's long text: each line indented, an empty one as " .".
  string(STRIP "${velkor_license_text}" velkor_license_text)
  string(REPLACE "\n\n" "\n.\n" velkor_license_text "${velkor_license_text}")
  string(REPLACE "\n" "\n " velkor_license_text " ${velkor_license_text}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-copyright.in ${CMAKE_BINARY_DIR}/debian/copyright @ONLY)
  file(RELATIVE_PATH velkor_deb_root ${CPACK_VELKOR_DEB_PREFIX} /)
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${velkor_deb_root}\")
    file(MAKE_DIRECTORY \"\${root}/usr/bin\" \"\${root}/usr/share/doc/${CPACK_PACKAGE_NAME}\")
    file(CREATE_LINK ${CPACK_VELKOR_DEB_PREFIX}/bin/velkor-host \"\${root}/usr/bin/velkor-host\" SYMBOLIC)
    file(COPY_FILE ${CMAKE_BINARY_DIR}/debian/copyright \"\${root}/usr/share/doc/${CPACK_PACKAGE_NAME}/copyright\")"
    COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_VENDOR velkor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "velkor.cadcaeprep Java API: native library, host layer, velkor-host")
# Lines of at most 80 characters, as the .deb's control file wants them.
set(CPACK_PACKAGE_DESCRIPTION "The native library behind the Java package velkor.cadcaeprep (beam sections
and idealized beams), its jars with sources, javadoc and POMs, the stand-in
host layer's libraries, and velkor-host, which runs a Java program as the CAD
application runs its automation programs.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL runtime)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-per-generator.cmake)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "openjdk-17-jre-headless | java17-runtime-headless")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Depends gets the libraries the binaries link (libc6, libstdc++6), found
  # by dpkg-shlibdeps; the host's own libraries are the package's.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Shipped stripped: the tarball by CPack, the .deb by its -dbgsym package,
  # which keeps the symbols apart.
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
endif()
include(CPack)
