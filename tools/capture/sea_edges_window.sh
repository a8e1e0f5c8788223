#!/usr/bin/env bash
# Swims a squid of tiers 1, 3 and 5 (a pet out with it) into the surface, both side walls
# and the floor of its basin, in a real window under Xvfb, steered by key presses from
# outside (xdotool), and grabs the window (ImageMagick) after each push: a minute a tier.
# The saves are made by a headless first launch and moved with squid-save. Look at the
# shots; tools/capture/dry_share.py tells how much of each is sky, sand or rock.
#
# Usage: tools/capture/sea_edges_window.sh [OUT_DIR]   (default /tmp/sea_edges; build first)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/sea_edges}"
SQUID="$ROOT/build/release/squid"
SAVE_TOOL="$ROOT/build/release/squid-save"
DISPLAY_NUMBER=:${SEA_EDGES_DISPLAY:-97}
mkdir -p "$OUT"

Xvfb "$DISPLAY_NUMBER" -screen 0 540x960x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
export DISPLAY=$DISPLAY_NUMBER
sleep 1

# A save past the welcome: level LEVEL (and its tier) at (X, Y) with the pig out.
make_save() {
    local dir=$1 level=$2 x=$3 y=$4
    rm -rf "$dir"
    mkdir -p "$dir"
    "$SQUID" --headless --save-dir "$dir" --script "$ROOT/tools/scripts/welcome.txt" >/dev/null 2>&1
    "$SAVE_TOOL" export "$dir/encSaveData.es3" | python3 -c '
import json, sys
x, y, level = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
doc = json.load(sys.stdin)
gen = doc["entries"]["squid_generation"]
g = json.loads(gen["value"])
g.update(last_x=x, last_y=y, current_level=level, equip_pet_list=["pig"],
         current_tier=1 if level < 3 else 2 if level < 5 else 3 if level < 7 else 4 if level < 9 else 5)
gen["value"] = json.dumps(g)
print(json.dumps(doc))' "$x" "$y" "$level" | "$SAVE_TOOL" import "$dir/encSaveData.es3"
}

# Holds the keys KEYS for SECONDS, then grabs the window into NAME.png.
push() {
    local seconds=$1 name=$2
    shift 2
    for key in "$@"; do xdotool keydown "$key"; done
    sleep "$seconds"
    import -window root "$OUT/$name.png"
    for key in "$@"; do xdotool keyup "$key"; done
    echo "$OUT/$name.png"
}

# tier level x y, at the middle of the basin its level starts in
while read -r tier level x y; do
    dir="$(mktemp -d)"
    make_save "$dir" "$level" "$x" "$y"
    "$SQUID" --save-dir "$dir" --screen 540x960 >/dev/null 2>&1 &
    GAME=$!
    sleep 5  # the start-up cover lifts
    xdotool search --sync --pid "$GAME" | head -1 | xargs xdotool windowactivate --sync 2>/dev/null || true
    push 8 "tier${tier}_surface" Up
    push 4 "tier${tier}_surface_along" Up Right
    push 14 "tier${tier}_west_wall" Left
    push 10 "tier${tier}_floor_west" Down
    push 14 "tier${tier}_east_wall" Right
    push 4 "tier${tier}_away_from_east" Left Up
    kill "$GAME" 2>/dev/null || true
    wait "$GAME" 2>/dev/null || true
    rm -rf "$dir"
done <<'SQUIDS'
1 1 0 -6
3 5 76 -15
5 9 168 -24
SQUIDS
