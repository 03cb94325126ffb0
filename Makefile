# The README's two commands: `make run` plays the game, `make test` runs the tests.
BUILD ?= build
CMAKE_FLAGS ?=
ARGS ?=

# Our own builds keep asserts: the default build type's flags without -DNDEBUG.
ASSERTS := -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"

# UBSan aborts on the first finding instead of printing and going on.
SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined \
            -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: run test style sanitize bench fuzz deps configure build clean web web-check web-speech-check deb deb-check

# Only the game: the test suite is not built before the window comes up.
run: configure
	cmake --build $(BUILD) --target chatquest
	./$(BUILD)/chatquest $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

# The format and naming checks CI runs (scripts/check-style).
style: configure
	./scripts/check-style $(BUILD)

# The test suite under ASan and UBSan, in its own build folder; the game itself is not built, the
# story tool is since its tests run it.
# Instrumented compiles take far more memory than plain ones: one job per 2 GiB of memory at
# most, so that a machine with many cores and little memory does not kill the compiler.
SANITIZE_JOBS ?= $(shell awk -v cores=$$(nproc) '/MemTotal/ { jobs = int($$2 / 2097152); \
                   if (jobs > cores) jobs = cores; if (jobs < 1) jobs = 1; print jobs }' /proc/meminfo)

sanitize: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS="$(SANITIZE)" $(CMAKE_FLAGS)
	$(SANITIZE_ENV) cmake --build $(BUILD)-asan --target chatquest_tests chatquest-story \
	  -j $(SANITIZE_JOBS)
	cd $(BUILD)-asan && $(SANITIZE_ENV) ctest --output-on-failure -j$$(nproc)

bench: deps
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHATQUEST_BENCH=ON -DCHATQUEST_TESTS=OFF
	cmake --build $(BUILD)-bench
	mkdir -p $(BUILD)-bench/logs
	for b in $(BUILD)-bench/bench_*; do $$b | tee $(BUILD)-bench/logs/$$(basename $$b).log; done
	./bench/idle-bench $(BUILD)-bench/chatquest | tee $(BUILD)-bench/logs/idle.log
	@echo; echo "Budgets (measured side by side in each program's run):"
	@grep -h '^budget' $(BUILD)-bench/logs/*.log

# Each libFuzzer harness of fuzz/ for FUZZ_SECONDS (a minute), built with clang under ASan and
# UBSan in its own folder, from the seeds in fuzz/corpus/<harness>; what it finds new is kept in
# the build folder. Each run is also bounded from outside, so no input can hold it up.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCHATQUEST_TESTS=OFF -DCHATQUEST_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
	cmake --build $(BUILD)-fuzz --target $(patsubst fuzz/%.cpp,fuzz_%,$(wildcard fuzz/*.cpp)) \
	  -j $(SANITIZE_JOBS)
	./scripts/run-fuzzers $(BUILD)-fuzz $(FUZZ_SECONDS)

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(ASSERTS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-fuzz $(BUILD)-deb

# The Debian package in build-deb/ (chatquest_<version>_<arch>.deb), which lintian must pass.
# deb-check installs it with dpkg, runs the installed game and removes it: it needs root, and CI
# runs it. Neither is part of `make test`.
deb:
	./scripts/make-deb $(BUILD)-deb

deb-check: deb
	./scripts/check-deb $$(ls -t $(BUILD)-deb/chatquest_*.deb | head -n 1)

# The game in a browser (WebAssembly), in build-web/: chatquest.html with its .js, .wasm and .data.
# Neither target is part of `make test`: the toolchain is over 1 GB. emscripten's tools look for
# acorn in Debian's shared node-module folder.
WEB ?= build-web
WEB_JOBS ?= $(shell nproc)
# Where the browser's libraries are built once; several checkouts may share one folder.
WEB_DEPS ?= $(CURDIR)/build-web/deps
web web-check: export NODE_PATH := /usr/share/nodejs
web: export WEB_DEPS := $(WEB_DEPS)

web:
	JOBS=$(WEB_JOBS) ./scripts/install-web-deps
	emcmake cmake -S . -B $(WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHATQUEST_TESTS=OFF \
	  -DCHATQUEST_WEB_PREFIX=$(WEB_DEPS)/prefix
	cmake --build $(WEB) --target chatquest -j $(WEB_JOBS)

# Serves build-web/ on 127.0.0.1, opens the page in headless Chromium as a tall phone (390 x 844,
# touch) and checks its first screen; then plays WEB_PLAY (one-frame finger taps on the game's
# picture, 720 pixels wide and 1558 tall on that phone: agree to the privacy notice, Play, ten
# seconds of chat, leave through the exit confirmation), reloads and checks the story's save came
# back, then a second tab, an offline reload, blocked storage and a stalled download. Always: the
# phone held sideways, the wasm memory at the menu, and a first visit at 10 Mbit/s (the first
# frame's time and bytes, the rest fetched after it).
# WEB_PLAY= leaves out the play and the checks after it.
WEB_PLAY ?= 360,808 360,663 wait:10 674,55 224,854
web-check:
	./scripts/web-check $(WEB) $(if $(WEB_PLAY),--play "$(WEB_PLAY)")

# In headless Chromium: the page mirrors the chat in a live region and offers the replies as its
# own buttons, whose press moves the story on (the story tool says what the chat should read).
web-speech-check: export NODE_PATH := /usr/share/nodejs
web-speech-check: configure
	cmake --build $(BUILD) --target chatquest-story
	./scripts/web-speech-check $(WEB) --tool $(BUILD)/chatquest-story --assets assets

# In headless Chromium: the page's notifications (asked once, a refusal kept, grouped, withdrawn),
# then the game: a wait that ends in a hidden tab brings one notification, none switched off.
.PHONY: web-notifications-check
web-notifications-check:
	./scripts/web-notifications-check $(WEB)

# Serves build-web/ at http://127.0.0.1:8000/ as a host should: compressed, with the right types.
WEB_PORT ?= 8000
.PHONY: web-serve
web-serve:
	./scripts/web-serve $(WEB) --port $(WEB_PORT)
