# Linux aarch64 from an x86-64 machine: Debian's cross compiler, the arm64
# libraries of the multiarch folders (GoogleTest, the arm64 JDK's libjvm), and
# every test run under qemu-user with / as the root of the arm64 loader and
# libraries. The build's own tools (javac, jar) stay the machine's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Programs are the machine's; libraries, headers and packages the target's,
# from the multiarch folders under /usr (and the cross compiler's own root).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# qemu-aarch64 -L / runs the target's programs; tests run through a script
# that lets a test run itself again. The JVM never does, and its children
# are named by their path.
set(VELKOR_TARGET_EMULATOR qemu-aarch64 -L /)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/qemu-run qemu-aarch64)

# The JDK whose JVM the tests, the example and velkor-host run: its libjvm is
# an aarch64 library, and its java runs under the emulator.
set(VELKOR_TARGET_JAVA_HOME /usr/lib/jvm/java-17-openjdk-arm64 CACHE PATH "The aarch64 JDK the tests run in")
