#!/usr/bin/env bash
# make-music.sh [SYNTH]: renders the three music themes with the synth tool (default build/bin/synth) and encodes
# them as Ogg Vorbis into assets/sounds/music/, and the engine tests' short clips into tests/platform/data/; then
# decodes what it wrote and checks it again (peak, offset, loudness, seam). The pictures of each theme's loudness over
# time, as rendered and as decoded, are left in build/music/. Needs oggenc and oggdec (Debian's vorbis-tools); the
# game and its tests need neither, since the .ogg files are committed.
set -euo pipefail
cd "$(dirname "$0")/../.."
synth=${1:-build/bin/synth}
for tool in oggenc oggdec; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make-music.sh: $tool is missing (apt-get install vorbis-tools)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=build/music
mkdir -p "$pictures" assets/sounds/music tests/platform/data

"$synth" --music "$work/music"
"$synth" --test-clips "$work/test"

# A fixed serial number per file: the same score encodes to the same bytes. Quality 3 is about 100 kbit/s for the
# stereo themes; the test clips only need to be small.
encode() {
    oggenc --quiet --quality "$1" --serial "$2" --discard-comments -o "$4" "$3"
}
serial=1
for name in menu world battle; do
    encode 3 "$serial" "$work/music/$name.wav" "assets/sounds/music/$name.ogg"
    serial=$((serial + 1))
    cp "$work/music/$name.png" "$pictures/$name-rendered.png"
done
for name in tone-stereo tone-mono; do
    encode 0 "$serial" "$work/test/$name.wav" "tests/platform/data/$name.ogg"
    serial=$((serial + 1))
done

echo "Decoded:"
for name in menu world battle; do
    oggdec --quiet -o "$work/$name.wav" "assets/sounds/music/$name.ogg"
done
"$synth" --check "$work/menu.wav" "$work/world.wav" "$work/battle.wav"
for name in menu world battle; do
    cp "$work/$name.png" "$pictures/$name-decoded.png"
done
ls -l assets/sounds/music/*.ogg tests/platform/data/*.ogg
