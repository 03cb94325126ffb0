# The README's two commands: `make run` plays the game, `make test` runs the tests.
BUILD ?= build
CMAKE_FLAGS ?=
ARGS ?=

.PHONY: run test bench deps configure build clean

run: build
	./$(BUILD)/chatquest $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHATQUEST_BENCH=ON -DCHATQUEST_TESTS=OFF
	cmake --build $(BUILD)-bench
	for b in $(BUILD)-bench/bench_*; do $$b; done

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-bench
