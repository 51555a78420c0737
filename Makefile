# The two commands of the README, and a few conveniences.
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
# Set JOBS to limit parallel compile jobs (default: all cores).

PRESET ?= dev
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: play test build deps bench asan clang fuzz install clean showcase gallery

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

clean:
	rm -rf build
