#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
#   ./play.sh --web    builds the browser build instead and serves it on this machine
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
spearwood_install_missing

if [ "${1:-}" = "--web" ]; then
  spearwood_install_npm  # the closure compiler minifies the page's JavaScript
  export NODE_PATH=/usr/share/nodejs  # em++ runs its JavaScript tools under Debian's node
  cmake --preset web >/dev/null
  cmake --build --preset web
  exec node scripts/serve_web.mjs build/web "${SPEARWOOD_PORT:-8000}"
fi

cmake --preset desktop >/dev/null
cmake --build --preset desktop
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to open the game window on." >&2
  echo "To run it on a virtual display: xvfb-run -a -s '-screen 0 720x1280x24' build/desktop/spearwood" >&2
  exit 1
fi
exec build/desktop/spearwood "$@"
