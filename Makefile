# The front door: `make run` and `make test` set everything up on a fresh Debian 12 machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DMIREVO_BENCH_CGAL=OFF > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@cd $(BUILD_DIR)/run && ./mirevo++

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The benchmarks (not part of the tests): the engine heap against the C heap and mimalloc, and the
# render system's and the GUI's frames against a bare GL loop drawing the same (off-screen), the
# mesh collider against bare Embree, the kernel's start with the run tree's libraries against
# bare opens of the same files, the mold pipeline's evaluations against bare loops writing the
# same strip vertices, and the fabric's refinement and piece search against CGAL on the same mesh
# (CGAL comes from the benchmarks' own package script and is built only here).
bench: deps
	@bash scripts/install-bench-deps.sh
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DMIREVO_BENCH_CGAL=ON > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@$(BUILD_DIR)/benchmarks/MemoryBenchmark
	@cd $(BUILD_DIR)/run && VARNOTH_RENDER=egl $(abspath $(BUILD_DIR))/benchmarks/RenderBenchmark
	@cd $(BUILD_DIR)/run && VARNOTH_RENDER=egl $(abspath $(BUILD_DIR))/benchmarks/GUIBenchmark
	@$(BUILD_DIR)/benchmarks/ColliderBenchmark
	@cd $(BUILD_DIR)/run && $(abspath $(BUILD_DIR))/benchmarks/StartUpBenchmark
	@VARNOTH_VIDEO=null $(BUILD_DIR)/benchmarks/MoldPipelineBenchmark
	@VARNOTH_VIDEO=null $(BUILD_DIR)/benchmarks/FabricBenchmark

clean:
	rm -rf $(BUILD_DIR)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in a folder of its own.
# A report ends its process with a status of its own and, for AddressSanitizer's and leaks, goes to
# a file: one made in a child whose output no test reads (a death test, a started tool) still fails.
SANITIZE_DIR ?= build-sanitize
SANITIZE_REPORTS = $(abspath $(SANITIZE_DIR))/sanitizer-reports
SANITIZE_OPTIONS = log_path=$(SANITIZE_REPORTS)/report:exitcode=86
# The leak checker's tracer walks the dynamic thread-local blocks it saw handed out through
# __tls_get_addr; with Debian 12's C library it can meet a block the library has moved or freed
# (Mesa's threads, at exit) and dies with "Tracer caught signal 11". Not tracking those blocks
# avoids it; the suite holds no pointer only there.
SANITIZE_TLS = intercept_tls_get_addr=0
.PHONY: sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVARNOTH_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	@ASAN_OPTIONS=$(SANITIZE_OPTIONS):$(SANITIZE_TLS) UBSAN_OPTIONS=$(SANITIZE_OPTIONS):print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(abspath scripts/leak-suppressions.txt):print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS); status=$$?; \
	  if [ -n "$$(ls -A $(SANITIZE_REPORTS))" ]; then cat $(SANITIZE_REPORTS)/*; echo "Sanitizer reports above"; exit 1; fi; \
	  exit $$status
