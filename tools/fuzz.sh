#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (in build-fuzz) and runs each on a seed corpus made from the shipped content and the tests.
#   tools/fuzz.sh [SECONDS] [TARGET...]   SECONDS per target (default 60); targets: content profile script
#   IRONSHIFT_FUZZ_ARGS   extra libFuzzer flags, e.g. "-runs=10000000" for a long run
# Findings (crashes, hangs, leaks) are kept in build-fuzz/findings/TARGET/; turn each into a
# fixture under tests/. Exits 1 when any target found something.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(content profile script)
build=build-fuzz

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DIRONSHIFT_FUZZ=ON -DIRONSHIFT_TESTS=OFF -DIRONSHIFT_BENCH=OFF
fi
ninja -C "$build" -j"${IRONSHIFT_JOBS:-$(nproc)}" $(printf 'fuzz_%s ' "${targets[@]}")

# Seeds: every file of the kind the target reads, from content/ and tests/.
seed() {
    case "$1" in
    content) find content tests -name '*.json' -not -path 'tests/fuzz/seeds/profile/*' -size -1000k ;;
    profile) find tests/fuzz/seeds/profile -type f ;;
    script) find content tests -name '*.txt' -size -256k ;;
    esac
}

# LeakSanitizer stops the process with ptrace-like tricks that some sandboxes forbid; unless
# ASAN_OPTIONS says otherwise, a clean probe tells whether its reports can be trusted here.
if [[ -z ${ASAN_OPTIONS:-} ]]; then
    probe=$(mktemp -d)
    echo 'int main() { return 0; }' >"$probe/probe.cpp"
    if clang++ -fsanitize=address "$probe/probe.cpp" -o "$probe/probe" &&
        ASAN_OPTIONS=detect_leaks=1 "$probe/probe" >/dev/null 2>&1; then
        export ASAN_OPTIONS=detect_leaks=1
    else
        export ASAN_OPTIONS=detect_leaks=0
        echo "fuzz: LeakSanitizer does not run on this machine; leak detection is off"
    fi
    rm -rf "$probe"
fi

status=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    while IFS= read -r file; do
        cp "$file" "$corpus/seed-$(echo "$file" | tr '/' '_')"
    done < <(seed "$target")
    echo "=== fuzz: $target for ${seconds} s ($(ls "$corpus" | wc -l) inputs in the corpus)"
    read -r -a extra <<<"${IRONSHIFT_FUZZ_ARGS:-}"
    # detect_leaks: the fuzzer's own leak check is the one that counts here.
    if ! UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/tests/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -max_len=262144 -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" \
        2>"$build/fuzz-$target.log"; then
        echo "fuzz: $target found a problem (build-fuzz/fuzz-$target.log, inputs in $findings):"
        grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$build/fuzz-$target.log" | head -20
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz-$target.log" | sed "s/^/fuzz: $target /"
done
exit $status
