# Everything a fresh Debian machine needs, then the builds.
PACKAGES := cmake g++ make pkg-config libgtest-dev libpng-dev libsdl2-dev libbenchmark-dev xvfb xdotool x11-apps libxdamage-dev libxtst-dev nlohmann-json3-dev x11-xkb-utils clang libclang-rt-dev jq python3-jsonschema
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
SECONDS ?= 60

.PHONY: all deps build build-asan test run install bench fuzz clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:" $$missing; \
	    apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

test: build build-asan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	fuzz/run 15 $(JOBS)
	$(MAKE) test-windows

# Each libFuzzer target for SECONDS seconds from its corpus.
fuzz: deps
	fuzz/run $(SECONDS) $(JOBS)

# A scratch copy of the demo, so the repository's demo files never change;
# laid out only once and outside build/, so what was saved there stays, also
# through make clean.
run: build
	@if [ ! -e run/config.dat ]; then \
	  mkdir -p run && cp -r demo/levels run/levels && \
	  printf '"%s/run/levels/"\r\n' "$(CURDIR)" > run/config.dat; \
	fi
	cd run && ../build/bin/vexoedit

install: build
	cmake --install build --prefix $(PREFIX)

bench: build
	bench/run

clean:
	rm -rf build build-asan build-fuzz $(WINDOWS_BUILD)/out

# The Windows programs, cross-built with Debian's MinGW-w64; their libraries
# are built once from Debian's source packages into build-windows/deps.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 dpkg-dev zip
WINDOWS_BUILD := build-windows
VERSION := $(shell sed -n 's/^project.vexoedit VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

.PHONY: windows windows-deps test-windows windows-zip

windows-deps:
	@windows/install-packages $(WINDOWS_PACKAGES)
	windows/build-deps $(WINDOWS_BUILD)/deps $(JOBS)

windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD)/out -DCMAKE_TOOLCHAIN_FILE=windows/toolchain.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVEXO_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_BUILD)/deps -DVEXO_LINUX_BIN=$(CURDIR)/build/bin >/dev/null
	cmake --build $(WINDOWS_BUILD)/out -j $(JOBS)

# Under Wine, in a prefix and home made for this run inside the build
# directory and removed after it.
test-windows: windows build
	rm -rf $(WINDOWS_BUILD)/out/wine
	cd $(WINDOWS_BUILD)/out && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  ../../windows/wine-run --end wine; exit $$status

windows-zip: windows
	windows/make-zip $(WINDOWS_BUILD)/out $(WINDOWS_BUILD)/deps $(WINDOWS_BUILD)/vexoedit-$(VERSION)-windows-x86_64.zip
