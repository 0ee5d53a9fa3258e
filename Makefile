# What a fresh Debian machine needs, in two sets, then the builds.
# Building and running the three programs:
BUILD_PACKAGES := cmake g++ make pkg-config libpng-dev libsdl2-dev nlohmann-json3-dev libpugixml-dev
# What make deb adds, Debian's packaging tools:
DEB_PACKAGES := debhelper dpkg-dev
# What the tests, benchmarks and fuzzing add:
TEST_PACKAGES := libgtest-dev libbenchmark-dev xvfb xdotool x11-apps libxdamage-dev libxtst-dev x11-xkb-utils \
  clang libclang-rt-dev jq python3-jsonschema mandoc tiled \
  desktop-file-utils appstream lintian
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
SECONDS ?= 60

.PHONY: all deps deps-build deps-deb deb build build-release build-asan test run install bench fuzz clean

all: build

# $(call need,PACKAGES): installs the missing ones as root; anyone else gets
# the one apt-get line that installs them, and the command stops.
need = @missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:" $$missing; \
	    apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi

deps-build:
	$(call need,$(BUILD_PACKAGES))

deps-deb:
	$(call need,$(BUILD_PACKAGES) $(DEB_PACKAGES))

# make test builds the package too, to test it.
deps:
	$(call need,$(BUILD_PACKAGES) $(DEB_PACKAGES) $(TEST_PACKAGES))

# Everything, tests and benchmarks included, optimised with debug information.
build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

# The three programs alone, as they are installed.
build-release: deps-build
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVEXO_TESTS=OFF >/dev/null
	cmake --build build-release -j $(JOBS)

build-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXO_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

test: build build-asan deb
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	fuzz/run 15 $(JOBS)
	$(MAKE) test-windows

# Each libFuzzer target for SECONDS seconds from its corpus.
fuzz: deps
	fuzz/run $(SECONDS) $(JOBS)

# A scratch copy of the demo, so the repository's demo files never change;
# laid out only once and outside the builds, so what was saved there stays,
# also through make clean.
run: build-release
	@if [ ! -e run/config.dat ]; then \
	  mkdir -p run && cp -r demo/levels run/levels && \
	  printf '"%s/run/levels/"\r\n' "$(CURDIR)" > run/config.dat; \
	fi
	cd run && ../build-release/bin/vexoedit $(ARGS)

install: build-release
	cmake --install build-release --prefix $(PREFIX) --strip

# build-deb/vexoedit_<version>_<arch>.deb, by Debian's tools from debian/, on
# a copy of the sources, so that nothing is written beside the work tree.
# The changelog is made from VERSION.
deb: deps-deb
	rm -rf build-deb && mkdir -p build-deb/vexoedit
	tar --exclude-vcs --exclude='./build*' --exclude=./run -cf - . | tar -xf - -C build-deb/vexoedit
	@version=$$(sed -n 1p VERSION); released=$$(sed -n 2p VERSION); \
	printf 'vexoedit (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' "$$version" "$$version" \
	  "$$(sed -n 's/^Maintainer: //p' debian/control)" "$$(date -R -u -d "$$released")" >build-deb/vexoedit/debian/changelog
	cd build-deb/vexoedit && DEB_BUILD_OPTIONS="parallel=$(JOBS) noddebs" dpkg-buildpackage -b -us -uc >../build.log 2>&1 || \
	  { tail -40 ../build.log; exit 1; }
	@ls build-deb/*.deb

bench: build
	bench/run

clean:
	rm -rf build build-release build-asan build-fuzz build-deb $(WINDOWS_BUILD)/out

# The Windows programs, cross-built with Debian's MinGW-w64; their libraries
# are built once from Debian's source packages into build-windows/deps. The
# tests run them under Wine.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev dpkg-dev zip
WINDOWS_TEST_PACKAGES := wine64
WINDOWS_BUILD := build-windows
WINDOWS_VERSION := $(shell sed -n 1p VERSION)

.PHONY: windows windows-deps test-windows windows-zip

windows-deps: deps-build
	$(call need,$(WINDOWS_PACKAGES))
	@windows/add-deb-src
	windows/build-deps $(WINDOWS_BUILD)/deps $(JOBS)

windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD)/out -DCMAKE_TOOLCHAIN_FILE=windows/toolchain.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVEXO_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_BUILD)/deps -DVEXO_LINUX_BIN=$(CURDIR)/build/bin >/dev/null
	cmake --build $(WINDOWS_BUILD)/out -j $(JOBS)

# Under Wine, in a prefix and home made for this run inside the build
# directory and removed after it.
test-windows: windows build
	$(call need,$(WINDOWS_TEST_PACKAGES))
	rm -rf $(WINDOWS_BUILD)/out/wine
	cd $(WINDOWS_BUILD)/out && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  ../../windows/wine-run --end wine; exit $$status

windows-zip: windows
	windows/make-zip $(WINDOWS_BUILD)/out $(WINDOWS_BUILD)/deps $(WINDOWS_BUILD)/vexoedit-$(WINDOWS_VERSION)-windows-x86_64.zip
