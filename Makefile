# Thin wrapper over the CMake presets. Each target installs what is missing first.
SHELL := /bin/bash
# What building and running the library, the host layer, the jars, the
# launcher and the example takes: `make run` installs only these.
RUN_PACKAGES := cmake ninja-build g++ openjdk-17-jdk-headless
# `make package` besides: dpkg-shlibdeps, which computes the .deb's Depends.
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev
# Maven with the plugins Debian packages, for the test of the installed POMs.
MAVEN_PACKAGES := maven libmaven-compiler-plugin-java libmaven-resources-plugin-java libmaven-jar-plugin-java \
                  libsurefire-java libmaven-install-plugin-java
# Everything the tests, the sanitizer builds, the Windows build and the
# benchmarks take besides.
PACKAGES := $(PACKAGE_PACKAGES) $(MAVEN_PACKAGES) clang libclang-rt-14-dev lld binutils libgtest-dev libgmock-dev \
            libbenchmark-dev junit5 libjna-java valgrind gnuplot-nox python3 \
            g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 libwine llvm \
            clang-14 lld-14 llvm-14 libwine-dev libc++-14-dev
# Linux aarch64, cross-built and run under qemu-user: arm64 packages beside
# the amd64 ones (multiarch).
AARCH64_PACKAGES := qemu-user g++-aarch64-linux-gnu libgtest-dev:arm64 libgmock-dev:arm64 \
                    openjdk-17-jdk-headless:arm64
WINDOWS_PACKAGES := $(RUN_PACKAGES) clang lld llvm g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
JOBS ?= $(shell nproc)

.PHONY: all deps deps-run build run test test-native test-sanitizers test-windows test-windows-msvc test-aarch64 package package-windows bench clean

all: build

# $(call install,<packages>): apt-get install of those not installed yet.
define install
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

# $(call preset_test,<preset>): configure, build and run the tests of a preset.
define preset_test
	cmake --preset $(1)
	cmake --build --preset $(1) -j $(JOBS)
	ctest --preset $(1) -j $(JOBS)
endef

deps:
	@dpkg --print-foreign-architectures | grep -qx arm64 || { dpkg --add-architecture arm64 && apt-get update; }
	$(call install,$(PACKAGES) $(AARCH64_PACKAGES))

deps-run:
	$(call install,$(RUN_PACKAGES))

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# Builds what the example and the install need (no tests); without the test
# frameworks the configure step leaves the tests out and says so.
run: deps-run
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target installable
	cmake --build --preset dev -j $(JOBS) --target run_example

# The .tar.gz and .deb of the installed tree, in build/dev/packages.
package:
	$(call install,$(PACKAGE_PACKAGES))
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	cd build/dev && cpack

# The .zip of the Windows DLLs, in build/windows/packages.
package-windows:
	$(call install,$(WINDOWS_PACKAGES))
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	cd build/windows && cpack

test-native: deps
	$(call preset_test,dev)

test-sanitizers: deps
	$(call preset_test,asan)
	$(call preset_test,tsan)

# The DLLs for Windows x86-64 and the native suite under Wine.
test-windows: deps
	$(call preset_test,windows)

# The same in the MSVC ABI, the one of a host built with MSVC.
test-windows-msvc: deps
	$(call preset_test,windows-msvc)

# Linux aarch64: the native suite, the Java suite and the example under qemu-user.
test-aarch64: deps
	cmake --preset aarch64
	cmake --build --preset aarch64 -j $(JOBS)
	ctest --preset aarch64 -j $(JOBS)

test: test-native test-sanitizers test-windows test-windows-msvc test-aarch64

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target bench_report

clean:
	rm -rf build
