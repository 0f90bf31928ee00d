# What goes beside each jar so that an IDE shows names and documentation: a
# manifest with the project's title and version (written before add_jar, which
# takes it), a sources jar and a javadoc jar. The javadoc is built with every
# doclint check and warnings as errors, so an undocumented member fails the
# build rather than reaching a user's IDE as a bare signature.

# Writes the manifest of a jar to <out>: Implementation-Title and -Version,
# then any further "Name: value" lines given after the title.
function(velkor_jar_manifest out title)
  set(text "Implementation-Title: ${title}\nImplementation-Version: ${PROJECT_VERSION}\n")
  foreach(line IN LISTS ARGN)
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${out}.in "${text}")
  # Rewritten only when it changes, so that an unchanged manifest rebuilds no jar.
  configure_file(${out}.in ${out} COPYONLY)
endfunction()

# One of the project's jars, <OUTPUT_NAME>.jar in build/java: every .java file
# under src/ of the calling folder (listed in <target>_sources for the caller),
# built for Java 17 with -parameters, which keeps the parameter names in the
# class files for an IDE and for the messages that name a null argument. The
# manifest names an automatic module rather than the jar holding a
# descriptor: the jar goes on the class path and into an application's own
# class loader as often as on the module path, and an automatic module opens
# its packages to reflection just as those do. The natives' prototypes go to
# the headers target HEADERS, in HEADERS_DIR.
function(velkor_project_jar target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT_NAME;TITLE;MODULE;HEADERS;HEADERS_DIR" "INCLUDE_JARS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.java)
  set(CMAKE_JAVA_COMPILE_FLAGS --release 17 -parameters -Xlint:all -Werror)
  velkor_jar_manifest(${CMAKE_CURRENT_BINARY_DIR}/MANIFEST.MF "${arg_TITLE}" "Automatic-Module-Name: ${arg_MODULE}")
  set(include_jars)
  if(arg_INCLUDE_JARS)
    set(include_jars INCLUDE_JARS ${arg_INCLUDE_JARS})
  endif()
  add_jar(${target}
    SOURCES ${sources}
    MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/MANIFEST.MF
    ${include_jars}
    OUTPUT_NAME ${arg_OUTPUT_NAME}
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/java
    GENERATE_NATIVE_HEADERS ${arg_HEADERS} DESTINATION ${arg_HEADERS_DIR})
  set(${target}_sources ${sources} PARENT_SCOPE)
endfunction()

# <target>-sources.jar and <target>-javadoc.jar beside the jar of <target>,
# built with it. CLASSPATH names the jars its documentation links against;
# DOCUMENTED, when given, the sources of the documented set (default: all).
function(velkor_jar_companions target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DIR;TITLE" "CLASSPATH;SOURCES;DOCUMENTED")
  if(NOT arg_DOCUMENTED)
    set(arg_DOCUMENTED ${arg_SOURCES})
  endif()
  get_target_property(jar ${target} JAR_FILE)
  cmake_path(GET jar PARENT_PATH dir)
  cmake_path(GET jar STEM stem)
  set(sources_jar ${dir}/${stem}-sources.jar)
  set(javadoc_jar ${dir}/${stem}-javadoc.jar)
  set(html ${CMAKE_CURRENT_BINARY_DIR}/${stem}-javadoc)
  add_custom_command(OUTPUT ${sources_jar}
    COMMAND ${Java_JAR_EXECUTABLE} --create --file ${sources_jar} -C ${arg_SOURCE_DIR} .
    DEPENDS ${arg_SOURCES}
    COMMENT "Sources jar ${stem}-sources.jar" VERBATIM)
  set(classpath_option)
  if(arg_CLASSPATH)
    list(JOIN arg_CLASSPATH ":" classpath)
    set(classpath_option -classpath ${classpath})
  endif()
  add_custom_command(OUTPUT ${javadoc_jar}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${html}
    COMMAND ${Java_JAVADOC_EXECUTABLE} -quiet -Xdoclint:all -Werror --release 17
      -d ${html} -sourcepath ${arg_SOURCE_DIR} ${classpath_option}
      -doctitle "${arg_TITLE} ${PROJECT_VERSION}" -windowtitle "${arg_TITLE} ${PROJECT_VERSION}"
      ${arg_DOCUMENTED}
    COMMAND ${Java_JAR_EXECUTABLE} --create --file ${javadoc_jar} -C ${html} .
    DEPENDS ${arg_SOURCES} ${arg_CLASSPATH}
    COMMENT "Javadoc of ${stem}.jar (doclint: all, warnings are errors)" VERBATIM)
  add_custom_target(${target}_companions ALL DEPENDS ${sources_jar} ${javadoc_jar})
  add_dependencies(${target}_companions ${target})
  set_target_properties(${target} PROPERTIES
    VELKOR_SOURCES_JAR ${sources_jar} VELKOR_JAVADOC_JAR ${javadoc_jar} VELKOR_JAVADOC_HTML ${html})
endfunction()

# The one HTML documentation of the API, both jars in one tree so that a type
# of one links to its page from the other, built with the jars; the target
# `javadoc` builds it alone and says where it is. That target's property
# VELKOR_API_HTML names the folder the install copies.
function(velkor_api_docs html)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TITLE" "SOURCE_PATH;DOCUMENTED;DEPENDS")
  list(JOIN arg_SOURCE_PATH ":" source_path)
  set(stamp ${html}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${html}
    COMMAND ${Java_JAVADOC_EXECUTABLE} -quiet -Xdoclint:all -Werror --release 17
      -d ${html} -sourcepath ${source_path}
      -doctitle "${arg_TITLE} ${PROJECT_VERSION}" -windowtitle "${arg_TITLE} ${PROJECT_VERSION}"
      ${arg_DOCUMENTED}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${arg_DOCUMENTED} ${arg_DEPENDS}
    COMMENT "API documentation of both jars (doclint: all, warnings are errors)" VERBATIM)
  add_custom_target(velkor_api_html ALL DEPENDS ${stamp})
  add_custom_target(javadoc DEPENDS ${stamp}
    COMMAND ${CMAKE_COMMAND} -E echo "API documentation: ${html}/index.html" VERBATIM)
  set_target_properties(javadoc PROPERTIES VELKOR_API_HTML ${html})
endfunction()

# <stem>.pom beside the jar of <target>: its Maven coordinates (group
# VELKOR_MAVEN_GROUP, the jar's stem as artifact, the project's version), its
# description and licence, and the artifacts of the group it depends on.
function(velkor_jar_pom target)
  cmake_parse_arguments(PARSE_ARGV 1 pom "" "NAME;DESCRIPTION" "DEPENDS")
  get_target_property(jar ${target} JAR_FILE)
  cmake_path(GET jar PARENT_PATH dir)
  cmake_path(GET jar STEM pom_artifact)
  set(pom_dependencies)
  if(pom_DEPENDS)
    string(APPEND pom_dependencies "  <dependencies>\n")
    foreach(artifact IN LISTS pom_DEPENDS)
      string(APPEND pom_dependencies "    <dependency>\n      <groupId>${VELKOR_MAVEN_GROUP}</groupId>\n"
        "      <artifactId>${artifact}</artifactId>\n      <version>${PROJECT_VERSION}</version>\n"
        "    </dependency>\n")
    endforeach()
    string(APPEND pom_dependencies "  </dependencies>\n")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pom.xml.in ${dir}/${pom_artifact}.pom @ONLY)
  set_target_properties(${target} PROPERTIES VELKOR_POM ${dir}/${pom_artifact}.pom)
endfunction()
