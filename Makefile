# The README's two commands, `make test` and `make run`, each do every set-up step on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
GEN := -G Ninja

.PHONY: test run bench tsan memcheck fuzz deps clean

deps:
	scripts/install-deps

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer; this is CI's build, so warnings are errors here.
# Line tables only (-g1): sanitizer reports keep their file:line, and the build writes and links far less.
build/asan/build.ninja: | deps
	cmake -S . -B build/asan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
	  -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DQUILLORY_SANITIZE=address,undefined -DQUILLORY_BUILD_BENCH=OFF -DQUILLORY_WERROR=ON

test: deps build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

# Every suite under ThreadSanitizer.
build/tsan/build.ninja: | deps
	cmake -S . -B build/tsan $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DQUILLORY_SANITIZE=thread -DQUILLORY_BUILD_BENCH=OFF

tsan: deps build/tsan/build.ninja
	cmake --build build/tsan -j $(JOBS)
	cd build/tsan && ctest --output-on-failure -j $(JOBS) --timeout 300

# The suites whose code hands buffers to FFmpeg, Cairo, libheif, poppler and libjpeg (which AddressSanitizer does not
# see into), built without sanitizers and run under valgrind's memcheck; any error fails the run.
MEMCHECK_SUITES ?= media_video_tests media_capture_tests media_audio_tests packages_videoplayer_tests \
  app_browser_tests quicklook_tests media_photos_tests uikit_tests fake_http_tests packages_webimage_tests
build/memcheck/build.ninja: | deps
	cmake -S . -B build/memcheck $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DQUILLORY_BUILD_BENCH=OFF

memcheck: deps build/memcheck/build.ninja
	cmake --build build/memcheck -j $(JOBS) --target $(MEMCHECK_SUITES) video_fixture_files
	tests/memcheck/run-memcheck.sh build/memcheck $(JOBS) $(MEMCHECK_SUITES)

build/release/build.ninja: | deps
	cmake -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_BUILD_TESTS=OFF

run: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target quillory
	build/release/app/AppEntry/quillory

bench: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS) --target run_benchmarks

# libFuzzer targets for the readers of outside input (clang), each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 30
build/fuzz/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DQUILLORY_FUZZ=ON -DQUILLORY_SANITIZE=address,undefined -DQUILLORY_BUILD_BENCH=OFF

fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
