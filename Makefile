# Thin wrapper over the CMake presets. Each target installs what is missing first.
SHELL := /bin/bash
PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev lld binutils libgtest-dev libgmock-dev \
            libbenchmark-dev openjdk-17-jdk-headless junit5 valgrind gnuplot-nox python3 \
            g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 libwine llvm \
            clang-14 lld-14 llvm-14 libwine-dev libc++-14-dev
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-native test-sanitizers test-windows test-windows-msvc bench clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

build: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	cmake --build --preset dev --target run_example

test-native: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

test-sanitizers: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The DLLs for Windows x86-64 and the native suite under Wine.
test-windows: deps
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS)

# The same in the MSVC ABI, the one of a host built with MSVC.
test-windows-msvc: deps
	cmake --preset windows-msvc
	cmake --build --preset windows-msvc -j $(JOBS)
	ctest --preset windows-msvc -j $(JOBS)

test: test-native test-sanitizers test-windows test-windows-msvc

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target bench_report

clean:
	rm -rf build
