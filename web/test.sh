#!/usr/bin/env bash
# Builds the browser page and runs its tests: the dialogue's transcripts (and generated sessions
# checked against the console program) replayed through the page's engine, then the page itself in
# headless Chromium from file://. web/test.sh QUILLET_BINARY. Exits 77 (skipped) without Emscripten
# or Chromium; the screenshot of a proof in progress is left in build-web/page.png.
set -euo pipefail
cd "$(dirname "$0")/.."
quillet=$(realpath "$1")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Debian's emscripten finds its JavaScript modules there
for tool in em++ emcmake node npm; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing: skipped"; exit 77; }
done
export CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
[ -x "$CHROMIUM" ] || { echo "web: no Chromium at $CHROMIUM: skipped"; exit 77; }
web/build.sh
# puppeteer-core as the lockfile pins it; it downloads no browser.
if [ ! -d web/test/node_modules/puppeteer-core ] || [ web/test/package-lock.json -nt web/test/node_modules/.package-lock.json ]; then
  (cd web/test && npm ci --no-audit --no-fund)
fi
transcripts=(tests/golden)
[ -d ../shared/cases ] && transcripts+=(../shared/cases)
node web/test/replay.js build-web/web/engine.js --quillet "$quillet" --sessions 200 "${transcripts[@]}"
node web/test/page_test.js build-web/site "$quillet" --screenshot build-web/page.png
