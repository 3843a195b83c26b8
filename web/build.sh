#!/usr/bin/env bash
# Builds the browser page with Emscripten into build-web/ and assembles the static folder
# build-web/site/: index.html, its scripts, and the engine (WebAssembly inside engine.js).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emscripten finds its JavaScript modules there
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF >/dev/null
cmake --build build-web -j"${JOBS:-2}" --target quillet_engine
site=build-web/site
mkdir -p "$site"
# The page's scripts, in the order index.html loads them after engine-source.js.
cp web/index.html web/page.css web/session.js web/draw.js web/derivation.js web/listing.js web/prover.js web/work.js web/export.js web/net_draw.js web/net_page.js web/net_actions.js web/page.js "$site"/
# The engine's text travels inside a script as a string: the page starts it from a Blob, and the
# prover's Worker from another Blob (a file:// page cannot start a Worker from a file).
node -e '
  const fs = require("fs");
  const text = (file) => JSON.stringify(fs.readFileSync(file, "utf8"));
  fs.writeFileSync(process.argv[3],
    "var QUILLET_ENGINE = " + text(process.argv[1]) + ";\nvar QUILLET_WORKER = " + text(process.argv[2]) + ";\n");
' build-web/web/engine.js web/worker.js "$site/engine-source.js"
echo "Built $site/index.html"
