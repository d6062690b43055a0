#!/usr/bin/env bash
# Frame time, draws and triangles of the fullest battle in the desktop build under Xvfb.
#   bench/render_battle.sh [RUNS] [WxH] [SHOT.png]     (defaults 3, 720x1280; needs build/desktop)
#   BUILDS="build/desktop /other/build/desktop" bench/render_battle.sh 5
# With several builds it takes turns between them run by run, so a busy machine weighs on each
# alike.
# Each run starts from a save of the last level with all 15 areas holding level-5 groups and
# ends with one "RENDER:" line; a shot, when asked for, is taken 6 s into the battle.
set -euo pipefail
cd "$(dirname "$0")/.."
builds=(${BUILDS:-build/desktop})
runs=${1:-3}
size=${2:-720x1280}
shot=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

areas=""
for area in $(seq 0 14); do
    areas+="{\"areaID\": $area, \"heroType\": $((area % 3)), \"heroAreaLevel\": 5},"
done
cat > "$work/save.es3" <<JSON
{"idleheroQuorrelmeadGameData2020": {"gameLevel": 12, "gameSubLevel": 1, "unlockedAreaNum": 15,
 "bloodLevel": 1, "spearNumLevel": 1, "spearPowerLevel": 1, "runSpeedLevel": 1,
 "isMusicOn": false, "isSoundOn": false, "isVibrateOn": false,
 "heroAreaList": [${areas%,}]}}
JSON

script=bench/render_battle.script
if [[ -n "$shot" ]]; then
    script="$work/with_shot.script"
    { sed -n '1,/^wait 2.5/p' bench/render_battle.script; echo "wait 3.5"; echo "shot $shot"; } > "$script"
fi

for run in $(seq "$runs"); do
    for build in "${builds[@]}"; do
        rm -rf "$work/save" && mkdir "$work/save"
        cp "$work/save.es3" "$work/save/idleheroQuorrelmeadGameDataFile202011.es3"
        echo -n "$build: "
        xvfb-run -a -s "-screen 0 1280x1024x24" "$build/spearwood" --size "$size" \
            --save-dir "$work/save" --script "$script" 2>&1 >/dev/null | grep "RENDER: .*frames"
    done
done
