#!/usr/bin/env bash
# The tests again under the sanitizers; called by `tools/dev.sh test` after the normal build.
#   build-asan/  every test but the Qt widget tests, under AddressSanitizer and UndefinedBehavior-
#                Sanitizer (float-to-int overflow included); the first finding fails the run.
#   build-tsan/  the tests that run threads (the prefetcher, the parallel automatic run, the shared
#                texts that rows carry to the workers, the WebP/AVIF searches with their helpers and
#                the next-generation stage's workers) under ThreadSanitizer.
# The Qt view is left out of both: Qt's own libraries are not built with the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

configure() { # build dir, sanitizer
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIM_WERROR=ON \
    -DKESTRIM_GUI=OFF -DKESTRIM_BENCH=OFF -DKESTRIM_SANITIZE="$2" >/dev/null
}

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

configure build-asan address
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j2)

configure build-tsan thread
cmake --build build-tsan --target test_imaging test_ui test_core test_run
build-tsan/tests/imaging/test_imaging --gtest_filter='Prefetcher*:*LossyCandidate.TwoThreads*:*LossyCandidate.Helpers*'
build-tsan/tests/core/test_core --gtest_filter='SharedText*'
build-tsan/tests/ui/test_ui --gtest_filter='*ParallelRun*'
build-tsan/tests/run/test_run --gtest_filter='NextFormatsRun.WorkersSideBySide*:NextFormatsRun.AStop*'
