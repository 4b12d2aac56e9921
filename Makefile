# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
# Every build is a CMake preset (CMakePresets.json), so that `cmake --preset NAME` and
# `ctest --preset NAME` give the same build and tests by hand; each has its folder build-NAME,
# but dev's, which is build.
FUZZTIME ?= 60
SOAK     ?= 20000

.PHONY: deps build run test package bench sanitize soak tsan fuzz screenshots format clean

deps:
	@scripts/install-deps

build/build.ninja: | deps
	cmake --preset dev

build: deps build/build.ninja
	cmake --build --preset dev

run: build
	@scripts/run-fillmap build

test: build
	ctest --preset dev

# The Debian package, written into this folder for `apt install ./fillmap_*.deb`.
package: deps
	cmake --preset release
	cmake --build --preset release
	rm -f build-release/fillmap_*.deb
	cd build-release && cpack
	cp build-release/fillmap_*.deb .

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	@for b in build-bench/bench/bench_* build-bench/bench/*/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; done

# The sanitizer options live in the asan test preset, so that `ctest --preset asan` is this.
sanitize: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# The soak test of the window under the sanitizers, with $(SOAK) random actions.
soak: deps
	cmake --preset asan
	cmake --build --preset asan --target fillmap_soak
	FILLMAP_SOAK_ACTIONS=$(SOAK) ctest --preset asan -R '^soak$$' --verbose

# The tests that calculate on two threads at once, under ThreadSanitizer.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
	  if $$f -max_total_time=$(FUZZTIME) -timeout=5 build-fuzz/corpus/$$name fuzz/seeds/$$name \
	       > build-fuzz/$$name.log 2>&1; then \
	    echo "$$name: $$(grep -E '^Done' build-fuzz/$$name.log)"; \
	  else tail -n 60 build-fuzz/$$name.log; exit 1; fi; \
	done

# Also refreshes the two pictures the README shows.
screenshots: build
	QT_QPA_PLATFORM=offscreen build/tests/gui/fillmap_screenshots build/screenshots
	cp build/screenshots/output_page.png build/screenshots/report.png docs/

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build build-*/
