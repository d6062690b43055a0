#!/usr/bin/env bash
# Plays tests/visual/smoke.script in the window and checks the pictures it took.
#   smoke.sh GAME CHECKER WORKDIR
set -euo pipefail
game=$1 checker=$2 work=$3
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run the desktop tests under Xvfb (xvfb-run -a ctest --preset desktop)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
cd "$work"
rm -rf save menu.png battle.png
"$game" --size 540x960 --save-dir save --script "$here/smoke.script" >/dev/null
"$checker" menu.png battle.png
