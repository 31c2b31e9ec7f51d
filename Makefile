# make demo  — set up (first run), build, run the demo into out/demo/
# make test  — set up (first run), build and run every test suite
# make bench — optimised benchmarks
JOBS ?= $(shell nproc)
# Ninja is installed by the set-up script; every build folder uses it.
CMAKE_CONFIGURE = cmake -G Ninja

.PHONY: setup demo test test-linux test-tsan test-windows test-demo-pictures bench clean

setup:
	@bash scripts/setup.sh

build/linux/CMakeCache.txt: | setup
	$(CMAKE_CONFIGURE) -S . -B build/linux -DCMAKE_BUILD_TYPE=Debug -DADDONS_SANITIZE=ON

demo: setup build/linux/CMakeCache.txt
	cmake --build build/linux -j $(JOBS)
	mkdir -p out/demo
	build/linux/bin/hostsim demo out/demo

test-linux: setup build/linux/CMakeCache.txt
	cmake --build build/linux -j $(JOBS)
	cd build/linux && ctest --output-on-failure -j $(JOBS)

# The threaded parts under ThreadSanitizer: the pattern optimiser's worker
# and its parallel loops, and the camera-tools stand-in's thread in stress
# mode (the simulator is built instrumented for it). The parallel loops run on
# plain threads in this build, because the OpenMP runtime is not instrumented
# (dof/parallel_for.hpp).
test-tsan: setup
	$(CMAKE_CONFIGURE) -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DADDONS_TSAN=ON "-DADDONS_TEST_FOLDERS=dof;camera_tools"
	cmake --build build/tsan --target dof_tests camera_tools_tests -j $(JOBS)
	cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R '^(dof|camera_tools_stress)\.' -j $(JOBS)

# The same modules, simulator and tests built for Windows with mingw-w64 and
# run under Wine (scripts/wine-run.sh is CMake's cross-compiling emulator; it
# makes the project's own prefix in build/wine-prefix on first use).
build/windows/CMakeCache.txt: | setup
	$(CMAKE_CONFIGURE) -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=Debug

test-windows: setup build/windows/CMakeCache.txt
	cmake --build build/windows -j $(JOBS)
	cd build/windows && ctest --output-on-failure -j $(JOBS)

# One suite after the other, whatever -j says: Linux first, Windows last,
# then the comparison of the two builds' demo pictures.
test:
	$(MAKE) test-linux
	$(MAKE) test-tsan
	$(MAKE) test-windows
	$(MAKE) test-demo-pictures

# The demo writes the same bytes on both systems: every picture of the Linux
# build's demo equals that of the Windows build's demo under Wine.
test-demo-pictures: setup build/linux/CMakeCache.txt build/windows/CMakeCache.txt
	cmake --build build/linux -j $(JOBS)
	cmake --build build/windows -j $(JOBS)
	rm -rf build/demo-pictures
	mkdir -p build/demo-pictures/linux build/demo-pictures/windows
	build/linux/bin/hostsim demo build/demo-pictures/linux > build/demo-pictures/linux.log
	scripts/wine-run.sh build/windows/bin/hostsim.exe demo build/demo-pictures/windows > build/demo-pictures/windows.log
	diff -r --brief build/demo-pictures/linux build/demo-pictures/windows
	@echo "demo pictures: identical on Linux and Windows"

bench: setup
	$(CMAKE_CONFIGURE) -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DADDONS_TESTS=OFF -DADDONS_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bin/bench_*; do $$b; done

clean:
	rm -rf build out
