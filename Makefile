# The two commands of the README, and a few conveniences.
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
#   make web    installs what is missing and builds the game for the browser (build/web/)
# Set JOBS to limit parallel compile jobs (default: all cores).

PRESET ?= dev
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: play test build deps bench asan clang fuzz install clean showcase gallery web serve-web test-web bench-web

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@$(BUILD)/bin/brindlefort $(ARGS)

showcase: build
	@$(BUILD)/bin/showcase $(ARGS)

gallery: build
	@$(BUILD)/bin/gallery $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory PRESET=asan test

clang:
	@$(MAKE) --no-print-directory PRESET=clang test

# Installs the game under PREFIX (default /usr/local): games/, share/games/brindlefort, the
# desktop file, metainfo, icons and man page (cmake/Install.cmake).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# Every fuzz target for FUZZ_SECONDS each (default 60); see scripts/fuzz.
fuzz:
	@JOBS=$(JOBS) scripts/fuzz

bench: build
	@scripts/run-benches $(BUILD)

# The browser build, the third command: make web builds the page into build/web/ (emscripten,
# the wasm libraries from Debian's source packages cached in build/web-deps/), make serve-web
# serves it on http://127.0.0.1:$(PORT) (HOST=0.0.0.0 to try it on a phone on the same
# network), make test-web drives it in Chromium as a phone, make bench-web prints its figures.
PORT ?= 8080
HOST ?= 127.0.0.1
web:
	@JOBS=$(JOBS) scripts/web-build

serve-web:
	@PORT=$(PORT) HOST=$(HOST) scripts/serve-web build/web

test-web: web
	@scripts/test-web build/web

bench-web: web
	@scripts/bench-web build/web

clean:
	rm -rf build
