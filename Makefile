# make demo  — set up (first run), build, run the demo into out/demo/
# make test  — set up (first run), build and run every test suite
# make bench — optimised benchmarks
JOBS ?= $(shell nproc)

.PHONY: setup demo test test-linux bench clean

setup:
	@bash scripts/setup.sh

build/linux/CMakeCache.txt: | setup
	cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=Debug -DADDONS_SANITIZE=ON

demo: setup build/linux/CMakeCache.txt
	cmake --build build/linux -j $(JOBS)
	mkdir -p out/demo
	build/linux/bin/hostsim demo out/demo

test-linux: setup build/linux/CMakeCache.txt
	cmake --build build/linux -j $(JOBS)
	cd build/linux && ctest --output-on-failure -j $(JOBS)

test: test-linux

bench: setup
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DADDONS_TESTS=OFF -DADDONS_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	for b in build/bench/bin/bench_*; do $$b; done

clean:
	rm -rf build out
