#!/usr/bin/env bash
# Regenerates every model in assets/models from the scripts in tools/art (Blender 3.4 from Debian, with
# python3-numpy for its glTF exporter), then prints the triangle count of each model.
#   tools/art/build-all.sh [FAMILY...]      e.g. tools/art/build-all.sh creatures buildings
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../assets/models"
families=(creatures characters actors buildings nature roads battlefield projectiles markers)
[ $# -gt 0 ] && families=("$@")
if ! command -v blender >/dev/null; then
    echo "build-all.sh: blender is needed (Debian: apt-get install blender python3-numpy)" >&2
    exit 1
fi
mkdir -p "$out"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
SECONDS=0
pids=()
for f in "${families[@]}"; do
    [ -f "$here/$f.py" ] || continue
    blender -b --factory-startup -noaudio -P "$here/$f.py" -- "$out" >"$logs/$f.log" 2>&1 &
    pids+=("$!:$f")
done
failed=0
for entry in "${pids[@]}"; do
    pid="${entry%%:*}"
    f="${entry#*:}"
    if ! wait "$pid" || grep -q "^Traceback\|^Error: Python" "$logs/$f.log"; then
        echo "build-all.sh: $f failed:" >&2
        grep -v "Draco" "$logs/$f.log" | tail -20 >&2
        failed=1
    fi
    grep "^model " "$logs/$f.log" || true
done
echo "regenerated in ${SECONDS} s"
exit $failed
