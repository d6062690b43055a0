#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
spearwood_install_missing
spearwood_install_npm

start=$(date +%s)
for preset in headless desktop web; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

echo "== test headless (with the attack suite: kills during saves, the random player, the soak)"
ctest --preset headless
echo "== sanitizers: the headless tests, scripts, attacks and fuzzers under ASan and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
echo "== test desktop (under Xvfb)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset desktop
echo "== web download (fails over the budget)"
node scripts/web_size.mjs build/web
echo "== test web in headless Chromium"
node --test --test-concurrency=1 tests/browser/
echo "== all presets built and tested in $(( $(date +%s) - start )) s"
