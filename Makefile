# The two everyday commands: `make run` and `make test`.
.PHONY: setup build run test test-sanitize test-tsan fuzz fuzz-ci bench clean

JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -G Ninja -Wno-dev $(CMAKE_FLAGS)

setup:
	./scripts/install-deps

build: setup
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	./build/src/nelvi

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	$(CONFIGURE) -B build-asan -DCMAKE_BUILD_TYPE=Debug -DNELVI_SANITIZE=address,undefined -DNELVI_BUILD_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j $(JOBS) -LE no-sanitize

# The tests that cross threads, under ThreadSanitizer.
test-tsan: setup
	$(CONFIGURE) -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DNELVI_SANITIZE=thread -DNELVI_BUILD_BENCH=OFF
	cmake --build build-tsan -j $(JOBS)
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS) -L threads

fuzz: setup
	CXX=clang++-14 $(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNELVI_FUZZ=ON -DNELVI_BUILD_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_saved_state

# A bounded fuzz run from the project's own seeds, as CI runs it.
fuzz-ci: fuzz
	./fuzz/run-bounded build-fuzz/fuzz/fuzz_saved_state 60

bench: setup
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	./bench/run-all build-bench

clean:
	rm -rf build build-asan build-tsan build-fuzz build-bench
