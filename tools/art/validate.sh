#!/usr/bin/env bash
# Checks every committed model with the glTF reference validator (npm's gltf-validator, installed locally into
# tools/art/node_modules on first use). Exits non-zero on any validator error.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "validate.sh: node and npm are needed (Debian: apt-get install nodejs npm)" >&2
    exit 1
fi
if [ ! -f "$here/node_modules/gltf-validator/package.json" ]; then
    (cd "$here" && npm install --no-audit --no-fund --silent)
fi
exec node "$here/validate.js" "$@"
