# The two commands a newcomer runs: `make demo` and `make test`.
.PHONY: all deps build demo test test-release test-asan windows test-windows bench bench-windows fuzz clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

demo: build
	@scripts/demo

test: deps test-release test-asan test-windows

test-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The Windows x64 build (MinGW-w64) into build-windows/bin: PowerShellHelp.dll, pshelp.exe,
# tallowgate.exe and the test programs; its tests run under Wine in a private prefix.
windows:
	@scripts/install-deps --windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# On a virtual display of its own, which Wine's server and desktop keep for the whole run: the
# progress window's tests create windows.
test-windows: windows
	@scripts/wine-run --stop; xvfb-run -a sh -c \
		'status=0; ctest --preset windows -j $(JOBS) || status=$$?; scripts/wine-run --stop; exit $$status'

bench: build
	@bench/run build

# The benchmarks that have a Windows form, run under Wine.
bench-windows: windows
	@status=0; bench/run build-windows scripts/wine-run || status=$$?; \
		scripts/wine-run --stop; exit $$status

# Each fuzz target runs FUZZ_SECONDS (default 30) from an empty corpus in build-fuzz/corpus.
FUZZ_SECONDS ?= 30
fuzz:
	@scripts/install-deps --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for f in build-fuzz/bin/fuzz_*; do \
		scripts/fuzz-seeds $$(basename $$f) build-fuzz/corpus/$$(basename $$f); \
		echo "== $$(basename $$f)"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -max_len=4096 build-fuzz/corpus/$$(basename $$f) || exit 1; \
	done

clean:
	rm -rf build build-asan build-fuzz build-windows

# Installing and packaging (cmake/Install.cmake). `make install PREFIX=DIR` installs the release
# build below DIR (default /usr/local; DESTDIR is honoured), `make package` makes the .deb in
# build/package, `make windows-package` the Windows zips in build-windows/package.
.PHONY: install package windows-package
PREFIX ?= /usr/local

install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

package: build
	cmake --build --preset release --target package

windows-package: windows
	cmake --build --preset windows --target windows-package
