// Runs the glTF reference validator over every model file given (or every .glb/.gltf in assets/models) and
// exits non-zero when any file has an error. Warnings and hints are printed but do not fail.
"use strict";
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

const folder = path.resolve(__dirname, "..", "..", "assets", "models");
const files = process.argv.length > 2
    ? process.argv.slice(2)
    : fs.readdirSync(folder).filter((f) => /\.(glb|gltf)$/.test(f)).sort().map((f) => path.join(folder, f));

async function main() {
    let errors = 0;
    let warnings = 0;
    for (const file of files) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
            uri: path.basename(file),
            maxIssues: 50,
        });
        const issues = report.issues;
        errors += issues.numErrors;
        warnings += issues.numWarnings;
        for (const m of issues.messages) {
            if (m.severity <= 1) {
                const kind = m.severity === 0 ? "error" : "warning";
                console.log(`${kind} ${path.basename(file)}: ${m.pointer || ""} ${m.code}: ${m.message}`);
            }
        }
    }
    console.log(`${files.length} models checked: ${errors} errors, ${warnings} warnings`);
    process.exit(errors > 0 || files.length === 0 ? 1 : 0);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
