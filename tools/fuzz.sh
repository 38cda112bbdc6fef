#!/usr/bin/env bash
# fuzz.sh [RUNS]: builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs, each with a fixed seed:
#   - the saved-records target for RUNS inputs (default 5000) grown under length control from the small seed corpus
#     of real saves in tests/fuzz/corpus/, and of saves edited to the extremes a hostile tester tries (extreme-*);
#   - the same target for RUNS/50 inputs mutated at full length, without length control, from full-size saves of
#     every map template and extreme variants of the largest (written by tests/fuzz/FullSizeSaves.cpp);
#   - the authored-tables target for RUNS inputs from every kind of shipped table: the rules tables, the map
#     templates, persons, buildings, quests, rewards, news, tutorial, landscape and the localisation's texts and
#     resource;
#   - the glTF reader for RUNS inputs from the committed models;
#   - the settings store's opening of a database file and its write-ahead log for RUNS/10 inputs (each opens real
#     files), seeded with store files taken at different moments of a run (tools/settings-seeds.py).
# Any crash, hang or sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5000}

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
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
cmake --build build-fuzz --target adventure -j"${JOBS:-$(nproc)}"

# Link the game's static libraries up to adventure play (the authored tables' loaders), as one group; folders
# without code yet have no archive.
archives=(-Wl,--start-group)
for lib in adventure interfaces worldmap touch ui gamedata worldgen grid foundation platform; do
    [ -f "build-fuzz/lib$lib.a" ] && archives+=("build-fuzz/lib$lib.a")
done
archives+=(-Wl,--end-group)
libraries=(-lsimdjson -lsqlite3 -lstb -lpthread)
flags=(-std=c++20 -g -O1 -fno-sanitize-recover=all -I.)
clang++ "${flags[@]}" -fsanitize=fuzzer,$sanitize tests/fuzz/SavedRecordsFuzz.cpp "${archives[@]}" "${libraries[@]}" \
    -o build-fuzz/saved_records_fuzz
clang++ "${flags[@]}" -fsanitize=fuzzer,$sanitize tests/fuzz/AuthoredTablesFuzz.cpp "${archives[@]}" "${libraries[@]}" \
    -o build-fuzz/authored_tables_fuzz
clang++ "${flags[@]}" -fsanitize=fuzzer-no-link,$sanitize tests/fuzz/FullSizeSaves.cpp "${archives[@]}" \
    "${libraries[@]}" -o build-fuzz/full_size_saves

# New inputs go to scratch directories, so the seed corpora stay as they are; the fixed seed makes runs repeatable.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/full" "$work/full-seeds" "$work/authored" "$work/authored-seeds"
common=(-seed=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

build-fuzz/saved_records_fuzz -runs="$runs" -max_len=65536 -dict=tests/fuzz/saved.dict "${common[@]}" \
    "$work/small" tests/fuzz/corpus

# Saves of a real size: a large world is over half a megabyte, far beyond what length control lets inputs reach.
build-fuzz/full_size_saves "$work/full-seeds"
build-fuzz/saved_records_fuzz -runs=$((runs / 50)) -len_control=0 -max_len=8388608 -dict=tests/fuzz/saved.dict \
    "${common[@]}" "$work/full" "$work/full-seeds"

# The authored tables as shipped, each behind the byte that selects it (the rules tables in RulesTables::Names()
# order, then the map templates, then the rest in the order of kTables in AuthoredTablesFuzz.cpp).
tables=(data/creatures data/army data/artifacts data/scrolls data/progress data/heroes data/difficulty data/population
    maps data/persons data/buildings data/quests data/rewards data/news data/tutorial data/landscape
    localization/LocalizatorData localization/Localizator)
for i in "${!tables[@]}"; do
    files=("assets/${tables[$i]}.json")
    [ "${tables[$i]}" = maps ] && files=(assets/maps/*.json)
    for file in "${files[@]}"; do
        seed="$work/authored-seeds/$(basename "$(dirname "$file")")-$(basename "$file" .json)"
        { printf "\\x$(printf %02x "$i")"; cat "$file"; } >"$seed"
    done
done
build-fuzz/authored_tables_fuzz -runs="$runs" -max_len=65536 -dict=tests/fuzz/authored.dict "${common[@]}" \
    "$work/authored" "$work/authored-seeds"

# The glTF reader, seeded with the committed models.
clang++ "${flags[@]}" -fsanitize=fuzzer,$sanitize -isystem /usr/include/stb tests/fuzz/GltfFuzz.cpp \
    build-fuzz/libplatform.a "${libraries[@]}" -o build-fuzz/gltf_fuzz
mkdir -p "$work/gltf"
build-fuzz/gltf_fuzz -runs="$runs" -max_len=65536 "${common[@]}" "$work/gltf" assets/models
# The settings store's files: a database and the log beside it, as backups and crashes leave them.
clang++ "${flags[@]}" -fsanitize=fuzzer,$sanitize tests/fuzz/SettingsFilesFuzz.cpp build-fuzz/libplatform.a \
    "${libraries[@]}" -o build-fuzz/settings_files_fuzz
mkdir -p "$work/settings" "$work/settings-seeds"
python3 tools/settings-seeds.py "$work/settings-seeds"
build-fuzz/settings_files_fuzz -runs=$((runs / 10)) -max_len=131072 "${common[@]}" "$work/settings" \
    "$work/settings-seeds"
echo "Fuzzing passed: $runs small saves, $((runs / 50)) full-size saves, $runs authored tables of every kind, $runs glTF" \
    "models, $((runs / 10)) settings files."
