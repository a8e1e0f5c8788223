#!/usr/bin/env bash
# Screenshots of the sea map's edges: at each gate (its window on the floor and the top
# of its ridge at the surface) and at both side walls, taken headless with a squid placed
# there by its save: one level below the gate's before it, so the gate still stands, and
# at the gate's level beyond it (the basin's side of the ridge, a little deeper).
#
# Usage: tools/content/gate_shots.sh [OUT_DIR]   (default /tmp/gate_shots; build first)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/gate_shots}"
SQUID="$ROOT/build/release/squid"
SAVE_TOOL="$ROOT/build/release/squid-save"
mkdir -p "$OUT"

# name x y level, one line a shot, from the gates and walls in the scene.
python3 - "$ROOT/data/Scene/game.json" >"$OUT/shots.txt" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
world = next(o for o in scene["objects"] if o["name"] == "World")
part = {c["name"]: c for c in world["children"]}
for gate in part["Gates"]["children"]:
    level = next(c["followLevel"] for c in gate["components"] if c["type"] == "GateInGame")
    x, y = gate["position"]
    print(f"gate{level}_floor {x - 2.5} {y + 1.5} {level - 1}")
    print(f"gate{level}_top {x - 2.5} -2.5 {level - 1}")
    print(f"gate{level}_beyond {x + 3.5} {y - 3.5} {level}")
rock = {c["name"]: c for c in part["Rock"]["children"]}
def face(name, side):
    """The x of a wall's face towards the water."""
    wall = rock[name]
    width = next(c["size"][0] for c in wall["components"] if c["type"] == "BoxCollider2D")
    return wall["position"][0] + side * width / 2
west, east = face("wall_west", 1), face("wall_east", -1)
print(f"west_top {west + 2} -2.5 1")
print(f"west_floor {west + 2} -11 1")
print(f"east_top {east - 2} -2.5 9")
print(f"east_floor {east - 2} -44 9")
PY

while read -r name x y level; do
    dir="$(mktemp -d)"
    # A first frame writes a save; it is then moved to the shot's place and level.
    "$SQUID" --headless --frames 1 --save-dir "$dir" >/dev/null 2>&1
    "$SAVE_TOOL" export "$dir/encSaveData.es3" | python3 -c '
import json, sys
x, y, level = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
doc = json.load(sys.stdin)
gen = doc["entries"]["squid_generation"]
g = json.loads(gen["value"])
g.update(last_x=x, last_y=y, current_level=level,
         current_tier=1 if level < 3 else 2 if level < 5 else 3 if level < 7 else 4 if level < 9 else 5)
gen["value"] = json.dumps(g)
print(json.dumps(doc))' "$x" "$y" "$level" | "$SAVE_TOOL" import "$dir/encSaveData.es3"
    "$SQUID" --headless --seconds 3.5 --save-dir "$dir" --screenshot "$OUT/$name.png" >/dev/null 2>&1
    rm -rf "$dir"
    echo "$OUT/$name.png  (squid at $x, $y, level $level)"
done <"$OUT/shots.txt"
