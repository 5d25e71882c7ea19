#!/usr/bin/env bash
# Measures pointer-stride, dynamic and static, against an empty program (the floor of any
# dynamically linked program) and the plain C form of the same table, all built alike: the
# dynamic ones in the optimised build tree, the static one in the static preset's.
# Usage: bench/run.sh [build tree, default build/release] [static tree, default build/static].
# Needs valgrind, hyperfine, strace, script and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
static_build=${2:-build/static}

for tool in valgrind hyperfine strace script python3; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is needed" >&2; exit 1; }
done
cmake --build "$build" --target pointer-stride bench_empty bench_c_table >/dev/null
[[ -f $static_build/CMakeCache.txt ]] || cmake --preset static >/dev/null
cmake --build "$static_build" --target pointer-stride >/dev/null

names=(pointer-stride static c-table empty)
programs=("$build/pointer-stride" "$static_build/pointer-stride" "$build/bench/bench_c_table"
    "$build/bench/bench_empty")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every run gets the same small environment: the dynamic loader and the C library read it at
# start-up, so a different one would change the instruction counts.
run_env=(env -i PATH=/usr/bin:/bin LC_ALL=C)

instructions() { # whole-process instructions, user space, from callgrind
    "${run_env[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
syscalls() { # all system calls, and write(2) calls, with stdout a file
    "${run_env[@]}" strace -f -c -o "$work/strace" "$1" >"$work/out"
    awk '$NF == "total" { total = $4 } $NF == "write" { writes = $4 }
         END { print total + 0, writes + 0 }' "$work/strace"
}
wall_time() { # median and spread (interquartile range) in microseconds
    "${run_env[@]}" hyperfine --shell=none --warmup 50 --runs 1000 --style none \
        --output=pipe --export-json "$work/times.json" "$1" >/dev/null 2>&1
    python3 - "$work/times.json" <<'PY'
import json, statistics, sys
times = sorted(json.load(open(sys.argv[1]))["results"][0]["times"])
q = statistics.quantiles(times, n=4)
print(f"{statistics.median(times) * 1e6:.0f} {(q[2] - q[0]) * 1e6:.0f}")
PY
}

# The C form is measured for the same work: the same table, its addresses aside.
shape() { "$1" | sed 's/[0-9A-F]/x/g'; }
if [[ $(shape "${programs[0]}") != "$(shape "${programs[2]}")" ]]; then
    echo "bench: c-table prints another table than pointer-stride:" >&2
    "${programs[0]}" >&2
    "${programs[2]}" >&2
    exit 1
fi

declare -A ir sys wr med iqr size
for i in "${!names[@]}"; do
    name=${names[$i]} program=${programs[$i]}
    ir[$name]=$(instructions "$program")
    read -r sys[$name] wr[$name] < <(syscalls "$program")
    read -r med[$name] iqr[$name] < <(wall_time "$program")
    size[$name]=$(stat -c %s "$program")
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
printf '%-15s %12s %7s %14s %9s %9s %7s %9s %7s\n' program instructions ratio "wall median" \
    spread syscalls writes "size (B)" ratio
for name in "${names[@]}"; do
    printf '%-15s %12s %7s %11s us %6s us %9s %7s %9s %7s\n' "$name" "${ir[$name]}" \
        "$(ratio "${ir[$name]}" "${ir[c-table]}")" "${med[$name]}" "${iqr[$name]}" \
        "${sys[$name]}" "${wr[$name]}" "${size[$name]}" "$(ratio "${size[$name]}" "${size[c-table]}")"
done
echo "(ratios are to c-table; wall time: hyperfine, 1000 runs after 50 warm-up, spread = IQR)"
echo
echo "pointer-stride over the floor: $((ir[pointer-stride] - ir[empty])) instructions;" \
    "c-table over the floor: $((ir[c-table] - ir[empty]))"

status=0
target() { # name, most instructions as a ratio to c-table
    local r
    r=$(ratio "${ir[$1]}" "${ir[c-table]}")
    if awk -v r="$r" -v most="$2" 'BEGIN { exit !(r <= most) }'; then
        echo "target met: $1 instructions ratio $r <= $2"
    else
        echo "target missed: $1 instructions ratio $r > $2"
        status=1
    fi
}
tests/check_single_write.sh "${programs[0]}" || status=1
tests/check_single_write.sh "${programs[1]}" || status=1
target pointer-stride 1.03
target static 0.40
if ((status == 0)); then echo "all targets met"; fi
exit "$status"
