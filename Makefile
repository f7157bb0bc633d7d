# The two commands a newcomer runs: `make demo` and `make test`.
.PHONY: all deps build demo test test-release test-asan check-portable bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

demo: build
	@scripts/demo

test: deps test-release test-asan check-portable

test-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

check-portable: deps
	@scripts/check-portable

bench: build
	@bench/run build

clean:
	rm -rf build build-asan
