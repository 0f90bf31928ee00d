# The JVMs the build starts for tests and the example: their common options,
# and a second JDK, newer than 17, on which the Java suites and the example
# run again.

# Class-path code that loads a native library (velkor.host.Host, the
# reliability natives) needs native access from JDK 24 on, or the JVM warns;
# JDK 17 takes the option silently. On the module path each module is named:
# velkor.host loads the libraries and velkor declares the native methods
# bound to them.
set(VELKOR_JVM_OPTIONS --enable-native-access=ALL-UNNAMED)
set(VELKOR_JVM_MODULE_OPTIONS --enable-native-access=velkor,velkor.host)

# What runs a program of the target: nothing natively, the emulator in a
# cross build (cmake/linux-aarch64.cmake). The JVM the tests and the example
# run in is the target JDK's, through it.
# A test's child JVM (tests/java ChildJvm) is started through
# -Dvelkor.emulator, words separated by spaces.
set(VELKOR_TARGET_RUN "")
set(VELKOR_RUN_JAVA ${Java_JAVA_EXECUTABLE})
set(VELKOR_CHILD_JVM_OPTIONS "")
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  set(VELKOR_TARGET_RUN ${CMAKE_CROSSCOMPILING_EMULATOR})
  if(NOT EXISTS "${VELKOR_TARGET_JAVA_HOME}/bin/java")
    message(FATAL_ERROR "No JDK for ${CMAKE_SYSTEM_PROCESSOR} at VELKOR_TARGET_JAVA_HOME (${VELKOR_TARGET_JAVA_HOME})")
  endif()
  set(VELKOR_RUN_JAVA ${VELKOR_TARGET_EMULATOR} ${VELKOR_TARGET_JAVA_HOME}/bin/java)
  string(JOIN " " velkor_emulator_words ${VELKOR_TARGET_EMULATOR})
  # The JDK's default way of starting a process runs its own helper, an
  # executable of the target, which the machine cannot run; FORK execs the
  # emulator directly.
  set(VELKOR_CHILD_JVM_OPTIONS "-Dvelkor.emulator=${velkor_emulator_words}" -Djdk.lang.Process.launchMechanism=FORK)
endif()

set(VELKOR_SECOND_JDK "" CACHE PATH
  "A JDK newer than 17 that runs the Java suites and the example again (empty: the newest under /usr/lib/jvm)")

# The major version of the JDK at `home`, from its release file; 0 if none.
function(velkor_jdk_major home out)
  set(major 0)
  if(EXISTS ${home}/release AND EXISTS ${home}/bin/java)
    file(STRINGS ${home}/release version REGEX "^JAVA_VERSION=")
    if(version MATCHES "^JAVA_VERSION=\"([0-9]+)")
      set(major ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${major} PARENT_SCOPE)
endfunction()

file(REAL_PATH "$ENV{JAVA_HOME}" velkor_default_jdk)
set(VELKOR_SECOND_JAVA "")
set(VELKOR_SECOND_JAVA_HOME "")
set(VELKOR_SECOND_JDK_MAJOR 0)
if(VELKOR_TARGET_RUN)
  # The machine's other JDKs cannot load the target's libraries.
elseif(VELKOR_SECOND_JDK)
  velkor_jdk_major(${VELKOR_SECOND_JDK} major)
  if(major LESS_EQUAL 17)
    message(FATAL_ERROR "VELKOR_SECOND_JDK (${VELKOR_SECOND_JDK}) is no JDK newer than 17")
  endif()
  set(VELKOR_SECOND_JAVA_HOME ${VELKOR_SECOND_JDK})
  set(VELKOR_SECOND_JDK_MAJOR ${major})
else()
  file(GLOB velkor_jdk_candidates LIST_DIRECTORIES true /usr/lib/jvm/*)
  foreach(candidate IN LISTS velkor_jdk_candidates)
    file(REAL_PATH ${candidate} real)
    velkor_jdk_major(${real} major)
    if(major GREATER 17 AND major GREATER VELKOR_SECOND_JDK_MAJOR AND NOT real STREQUAL velkor_default_jdk)
      set(VELKOR_SECOND_JAVA_HOME ${real})
      set(VELKOR_SECOND_JDK_MAJOR ${major})
    endif()
  endforeach()
endif()
if(VELKOR_SECOND_JAVA_HOME)
  set(VELKOR_SECOND_JAVA ${VELKOR_SECOND_JAVA_HOME}/bin/java)
  message(STATUS "Second JDK: ${VELKOR_SECOND_JAVA_HOME} (${VELKOR_SECOND_JDK_MAJOR}); the Java suites and the example run on it too")
elseif(VELKOR_TARGET_RUN)
  message(STATUS "The Java suites and the example run on ${VELKOR_TARGET_JAVA_HOME} under ${VELKOR_TARGET_RUN}")
else()
  message(STATUS "No JDK newer than 17 besides the default (none under /usr/lib/jvm, VELKOR_SECOND_JDK unset): the Java suites and the example run on JDK ${Java_VERSION_MAJOR} only")
endif()

# Calls <function>(<suffix> <java> <java_home>) for the default JDK (suffix
# empty, java_home empty: launchers take their default) and for the second
# JDK where there is one (suffix _jdk<major>).
function(velkor_for_each_jdk function)
  cmake_language(CALL ${function} "" "${VELKOR_RUN_JAVA}" "")
  if(VELKOR_SECOND_JAVA)
    cmake_language(CALL ${function} _jdk${VELKOR_SECOND_JDK_MAJOR} ${VELKOR_SECOND_JAVA} ${VELKOR_SECOND_JAVA_HOME})
  endif()
endfunction()

# What no JVM of the project may print: the warnings of a native library
# loaded, or a native method bound, without native access. Both end in this
# line; plain text, since it is matched both as text and as a regular expression.
set(VELKOR_RESTRICTED_WARNING "Restricted methods will be blocked in a future release unless native access is enabled")
