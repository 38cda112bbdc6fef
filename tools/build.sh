#!/usr/bin/env bash
# build.sh DIR [--target NAME]... [cmake options...]: configures and builds into DIR (relative to the repository),
# every target or only the named ones, with JOBS parallel jobs (default: the number of cores). Quiet: the output
# goes to DIR/build.log and is printed only when the configure or the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
targets=()
options=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--target" ]; then
        targets+=(--target "$2")
        shift 2
    else
        options+=("$1")
        shift
    fi
done
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
mkdir -p "$dir"
log="$dir/build.log"
if ! { cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "${options[@]}" &&
    cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "build.sh: the build in $dir failed (the output above is in $log)" >&2
    exit 1
fi
