# The two commands of the README: `make run` and `make test`.
# Both install missing Debian packages first, then build with CMake and Ninja.

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test test-asan bench clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Sources are found by folder; Ninja does not rerun moc when a new header
# arrives that way, so when the list of files changed moc is asked to look again.
define refresh_moc
	@find src tests bench -type f | sort | cksum > $(1)/.sources.new
	@cmp -s $(1)/.sources.new $(1)/.sources || find $(1) -path '*_autogen/timestamp' -delete
	@mv $(1)/.sources.new $(1)/.sources
endef

build: setup $(BUILD)/build.ninja
	$(call refresh_moc,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/quotaring

test: build
	bash scripts/run-tests.sh $(BUILD)

$(ASAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOTARING_SANITIZE=ON

test-asan: setup $(ASAN_BUILD)/build.ninja
	$(call refresh_moc,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	bash scripts/run-tests.sh $(ASAN_BUILD)

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
