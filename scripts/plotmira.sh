#!/usr/bin/env bash
# Set-up, build, start and test on Debian 12.
#   scripts/plotmira.sh run    install what is missing, build, start plotmiraplus
#   scripts/plotmira.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=$(nproc)

PACKAGES="cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libzip-dev libcurl4-openssl-dev zlib1g-dev
 libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev clang-14 libclang-rt-14-dev fonts-liberation
 xvfb xauth"

install_missing() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

configure_and_build() { # dir, extra cmake args...
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j "$JOBS"
}

run_tests() { # dir
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest -j "$JOBS" --output-on-failure --timeout 300)
}

run_fuzzers() {
    local dir=$ROOT/build-fuzz
    configure_and_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTMIRA_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
    "$ROOT/fuzz/run.sh" "$dir" "${FUZZ_SECONDS:-20}"
}

mkdir -p "$ROOT/build" "$ROOT/build-asan" "$ROOT/build-fuzz"
case "${1:-}" in
run)
    install_missing
    configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    shift
    exec "$ROOT/build/app/plotmiraplus" "$@"
    ;;
test)
    install_missing
    echo "== build"
    configure_and_build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    echo "== tests"
    run_tests "$ROOT/build"
    echo "== build with address and undefined-behaviour sanitizers"
    configure_and_build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DPLOTMIRA_SANITIZE=ON -DPLOTMIRA_BENCH=OFF
    echo "== tests under the sanitizers"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_tests "$ROOT/build-asan"
    echo "== fuzzing"
    run_fuzzers
    echo "== all tests passed"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
