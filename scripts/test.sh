#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a minute of fuzzing the mail decoder, and the
# 32-bit Windows program cross-built with mingw-w64 and tested under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests
jobs="$(nproc)"
status=0

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQD_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs") || status=1

echo "== sanitizer build (ASan + UBSan)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" -LE e2e) || status=1

echo "== mail fuzzing (libFuzzer, ASan + UBSan)"
fuzz_seconds="${QD_FUZZ_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j"$jobs"
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus
build-fuzz/qd-fuzz-corpus build-fuzz/corpus
(cd build-fuzz && UBSAN_OPTIONS=print_stacktrace=1 ./qd-fuzz-mail -max_total_time="$fuzz_seconds" \
   -max_len=1024 -print_final_stats=1 corpus) || status=1

echo "== Windows build (mingw-w64 i686; its tests under Wine, its windows on a private Xvfb)"
# The native build above supplies the build machine's resource generator and simulator.
cmake -S . -B build-win -DQD_WINDOWS=ON -DQD_HOST_TOOLS="$PWD/build" -DQD_WERROR=ON >/dev/null
cmake --build build-win -j"$jobs" --target all quorvane_zip
# Every test program counts at its first run: the process Wine now and then lost after a test
# passed was the test framework's thread still starting as the test ended, which the test
# programs' exit now waits for (tests/support/wine_exit.cpp). The two games played through
# Wine's windows drive a second program under a loaded machine's timing: one that fails is run
# once more, and the log shows it.
(cd build-win && ctest --output-on-failure -j"$jobs" -LE e2e) || status=1
(cd build-win && ctest --output-on-failure -j"$jobs" -L e2e --repeat until-pass:2) || status=1

echo "== layering and format checks"
bash scripts/check-layering.sh || status=1
bash scripts/check-format.sh || status=1
exit $status
