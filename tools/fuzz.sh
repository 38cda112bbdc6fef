#!/usr/bin/env bash
# fuzz.sh [RUNS]: builds the saved-records and glTF reader fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs it for RUNS inputs (default 5000) grown from the seed corpus
# of real saves in tests/fuzz/corpus/. Any crash, hang or sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5000}

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed" || missing+=(libclang-rt-dev)
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

sanitize=address,undefined
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DGAME_SANITIZE="$sanitize" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -Wno-unknown-warning-option" >/dev/null
cmake --build build-fuzz --target gamedata -j"${JOBS:-$(nproc)}"

# Link the game's static libraries, lowest last; folders without code yet have no archive.
archives=()
for lib in gamedata worldgen grid foundation platform; do
    [ -f "build-fuzz/lib$lib.a" ] && archives+=("build-fuzz/lib$lib.a")
done
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,$sanitize -fno-sanitize-recover=all -I. \
    tests/fuzz/SavedRecordsFuzz.cpp "${archives[@]}" -lsqlite3 -lstb -lpthread -o build-fuzz/saved_records_fuzz

# New inputs go to a scratch directory, so the seed corpus stays as committed; the fixed seed makes runs repeatable.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build-fuzz/saved_records_fuzz -runs="$runs" -seed=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/saved.dict -print_final_stats=1 "$work" tests/fuzz/corpus
echo "Fuzzing passed: $runs inputs."

# The glTF reader, seeded with the committed models.
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,$sanitize -fno-sanitize-recover=all -I. -isystem /usr/include/stb \
    tests/fuzz/GltfFuzz.cpp build-fuzz/libplatform.a -lsqlite3 -lstb -lpthread -o build-fuzz/gltf_fuzz
gltf_work=$(mktemp -d)
trap 'rm -rf "$work" "$gltf_work"' EXIT
build-fuzz/gltf_fuzz -runs="$runs" -seed=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$gltf_work" assets/models
echo "Fuzzing the glTF reader passed: $runs inputs."
