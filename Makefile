# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing.
BUILD    ?= build
ASAN     ?= build-asan
BENCH    ?= build-bench
FUZZ     ?= build-fuzz
FUZZTIME ?= 60
CMAKE_FLAGS ?=

SOAK     ?= 20000

.PHONY: deps build run test package bench sanitize soak fuzz screenshots format clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	@scripts/run-fillmap $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300

# The Debian package, written into this folder for `apt install ./fillmap_*.deb`.
package: build
	rm -f $(BUILD)/fillmap_*.deb
	cd $(BUILD) && cpack
	cp $(BUILD)/fillmap_*.deb .

bench: deps
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DFILLMAP_BENCH=ON -DFILLMAP_TESTS=OFF
	cmake --build $(BENCH)
	@for b in $(BENCH)/bench/bench_* $(BENCH)/bench/*/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; done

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

fuzz: deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DFILLMAP_FUZZ=ON -DFILLMAP_GUI=OFF -DFILLMAP_TESTS=OFF
	cmake --build $(FUZZ)
	@for f in $(FUZZ)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p $(FUZZ)/corpus/$$name; \
	  if $$f -max_total_time=$(FUZZTIME) -timeout=5 $(FUZZ)/corpus/$$name fuzz/seeds/$$name \
	       > $(FUZZ)/$$name.log 2>&1; then \
	    echo "$$name: $$(grep -E '^Done' $(FUZZ)/$$name.log)"; \
	  else tail -n 60 $(FUZZ)/$$name.log; exit 1; fi; \
	done

# Also refreshes the two pictures the README shows.
screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/gui/fillmap_screenshots $(BUILD)/screenshots
	cp $(BUILD)/screenshots/output_page.png $(BUILD)/screenshots/report.png docs/

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCH) $(FUZZ)
