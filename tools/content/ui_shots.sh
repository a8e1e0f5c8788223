#!/usr/bin/env bash
# Screenshots of every panel, dialog, cut scene and tutorial page of the interface, each
# shown by itself over the sea: for each one the data folder is copied, that object (its
# parents, its dimmed background, and for the rows a few filled-in rows) is switched on in
# the copy of the scene, and the game runs headless for five seconds, at the reference
# screen (540 x 960), at a tall phone's (1080 x 2400) and at a tablet's (1536 x 2048).
# The game plays a save that holds the most bonus content a save can: the last generation,
# every pet won and equipped, and a boost running, so the panels show their longest lines.
#
# Usage: tools/content/ui_shots.sh [OUT_DIR] [NAME...]   (default /tmp/ui_shots; build first)
#        UI_SHOTS_LANG=es tools/content/ui_shots.sh ...     (the labels in another language)
#        UI_SHOTS_SAVE=new tools/content/ui_shots.sh ...    (a new player's save instead)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-/tmp/ui_shots}"
shift || true
SQUID="$ROOT/build/release/squid"
SAVE_TOOL="$ROOT/build/release/squid-save"
mkdir -p "$OUT"

# The save with the most bonus lines: made once from the tables, imported into each run.
BONUS_SAVE="$(mktemp)"
trap 'rm -f "$BONUS_SAVE"' EXIT
python3 - "$ROOT/data" >"$BONUS_SAVE" <<'PY'
import datetime, json, sys
from pathlib import Path
data = Path(sys.argv[1])
generations = json.loads((data / "Json" / "generation.json").read_text())["generation_list"]
pets = [p["key"] for p in json.loads((data / "Json" / "pet.json").read_text())["pet_list"]]
squid = {"is_ending": False, "current_generation": generations[-1]["generation"],
         "current_level": 1, "current_exp": 0.0, "current_tier": 1, "current_gene": 0,
         "current_mutant_long_leg": 0, "equip_pet_list": pets, "last_x": 0.0, "last_y": -4.0,
         "is_ads_buff": True, "left_ads_buff_time": 170.0, "left_ads_buff_cool_time": 400.0,
         "current_coin": 123456}
def entry(kind, value):
    return {"type": kind, "value": value}
entries = {
    "squid_generation": entry("string", json.dumps(squid)),
    "charged_list": entry("string", json.dumps(
        {"charged_list": [{"key": k, "type": "pet"} for k in pets]})),
    "attendance_day": entry("int", 7),
    "last_access_time": entry("string", datetime.date.today().isoformat()),
}
print(json.dumps({"format": "squid-save", "version": 1, "entries": entries}))
PY

# name, then the paths under layeredUI to switch on (the cover is always switched off).
SHOTS="$(cat <<'LIST'
hud floating_panel/left/buff/exp floating_panel/left/buff/coin floating_panel/left/buff/speed floating_panel/right/ads floating_panel/top_right/gene/upgrade
boost_info bg layer_panel/boost_info
ads bg layer_panel/ads
gene_info bg layer_panel/gene_info
att bg layer_panel/att
box bg layer_panel/box
halloween bg layer_panel/halloween
config bg layer_panel/config
debug bg layer_panel/debug
fish_book bg layer_panel/fish_book
level_up bg layer_panel/level_up
pet bg layer_panel/pet
confirm bg2 confirm_layer/confirm
info bg2 confirm_layer/info
quit bg2 confirm_layer/quit
code bg2 confirm_layer/code
review bg2 confirm_layer/review
review_y bg2 confirm_layer/review_y
review_n bg2 confirm_layer/review_n
msg confirm_layer/msg
count_down count_down
intro cut_scene/intro
egg cut_scene/egg
ending cut_scene/ending
lv cut_scene/lv
lv0 cut_scene/lv0
lv3 cut_scene/lv3
lv5 cut_scene/lv5
lv7 cut_scene/lv7
lv9 cut_scene/lv9
tuto_start bg tutorial/start
tuto_coin bg tutorial/coin
tuto_dna bg tutorial/dna
LIST
)"

while read -r name paths; do
    if [ "$#" -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    dir="$(mktemp -d)"
    cp -r "$ROOT/data" "$dir/data"
    python3 - "$dir/data" $paths <<'PY'
import json, sys
from pathlib import Path
data = Path(sys.argv[1])
scene_file = data / "Scene" / "game.json"
scene = json.loads(scene_file.read_text(encoding="utf-8"))
ui = next(o for o in scene["objects"] if o["name"] == "layeredUI")

def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)

def show(path):
    node = ui
    for part in path.split("/"):
        node = child(node, part)
        node["active"] = True
    return node

for path in sys.argv[2:]:
    show(path)
# The cover goes, and the cut scenes stay up: without their tag nothing hides them.
cuts = child(ui, "cut_scene")
cuts.pop("tag", None)
child(cuts, "loading")["active"] = False
for o in scene["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "GameManager":
            c["loadingObj"] = ""
# The texts the interface writes, filled as a player would see them.
# (in the language of the run: UI_SHOTS_LANG, English by default)
import os
lang = os.environ.get("UI_SHOTS_LANG") or "en"
en = json.loads((data / "Localization" / f"{lang}.json").read_text(encoding="utf-8"))
samples = {
    "confirm_layer/confirm/panel/title": en["btn_breed"],
    "confirm_layer/confirm/panel/desc/text": en["breeding_msg"],
    "confirm_layer/info/panel/title": en["game_complete"],
    "confirm_layer/info/panel/desc/text": en["game_complete_msg"],
    "confirm_layer/msg/text": en["lack_coin_msg"],
    "floating_panel/right/ads/time": "2:59",
    "floating_panel/left/buff/exp/value": "+50%",
    "floating_panel/left/buff/coin/value": "+25%",
    "floating_panel/left/buff/speed/value": "+30%",
    "floating_panel/top_up/left/coin/value": "12.3K",
    "layer_panel/ads/panel/current/desc": "\n".join(
        ["-" + en["auto"], "-" + en["kg_per"].replace("{0}", "50"),
         "-" + en["coin_per"].replace("{0}", "50"), "-" + en["speed_per"].replace("{0}", "30")]),
    "layer_panel/ads/panel/btn/no_ads/Text": en["minute"].replace("{0}", "1"),
    "layer_panel/ads/panel/btn/ads/Text": en["ads_min"].replace("{0}", "3"),
    "layer_panel/boost_info/wrapper/panel/exp/desc/Text": en["gen"] + " +20%, " + en["tab_pet"] + " +10%",
    "layer_panel/boost_info/wrapper/panel/coin/desc/Text": en["banner_powerup"] + " +50%",
    "layer_panel/boost_info/wrapper/panel/speed/desc/Text": en["gen"] + " +10%",
    "layer_panel/box/panel/banner/Text": en["box_dna"],
    "layer_panel/box/panel/current/desc": en["dna_msg"].replace("{0}", "20"),
    "layer_panel/box/panel/btn/no_ads/Text": en["box_get_dna"].replace("{0}", "100"),
    "layer_panel/box/panel/btn/ads/Text": en["box_get_dna"].replace("{0}", "200"),
    "layer_panel/gene_info/panel/current/desc": "\n".join(
        [en["kg_per"].replace("{0}", "20"), en["coin_per"].replace("{0}", "20"),
         en["speed_per"].replace("{0}", "10"), en["leg_mutant"]]),
    "layer_panel/gene_info/panel/next/title": en["next_gen"].replace("{0}", "3"),
    "layer_panel/gene_info/panel/next/desc": "\n".join(
        [en["kg_per"].replace("{0}", "40"), en["coin_per"].replace("{0}", "40"),
         en["speed_per"].replace("{0}", "20")]),
    "layer_panel/gene_info/panel/current/title": en["current_gen"].replace("{0}", "2"),
    "layer_panel/att/panel/wrapper/top/d1/desc": en["coin"].replace("{0}", "1,000"),
    "layer_panel/att/panel/wrapper/top/d2/desc": en["att_cucumber"].replace("{0}", "2,000"),
    "layer_panel/att/panel/wrapper/bottom2/d7/desc": en["att_pet"].replace("{0}", en["pet_otter"]),
}
def find(path):
    node = ui
    for part in path.split("/"):
        node = next((c for c in node.get("children", []) if c["name"] == part), None)
        if node is None:
            return None
    return node
for path, value in samples.items():
    node = find(path)
    for comp in (node or {}).get("components", []):
        if comp["type"] == "Text":
            comp["text"] = value
# A level-up's new part fades in when it plays; here it is shown at once.
for path in sys.argv[2:]:
    if path.startswith("cut_scene/lv"):
        for part in show(path + "/squid").get("children", []):
            for comp in part["components"]:
                if comp["type"] == "Image":
                    comp["alpha"] = 1
# Rows are made by the interface at run time; a few copies of each template stand in.
rows = {"fish_book": ("fish_book_item", 4), "level_up": ("level_up_item", 2),
        "pet": ("pet_item", 3)}
for path in sys.argv[2:]:
    key = path.split("/")[-1]
    if path.startswith("layer_panel/") and key in rows:
        template, count = rows[key]
        row = json.loads((data / "Resources" / "UI" / f"{template}.json").read_text())
        content = show(path + "/scroll/Viewport/Content")
        content["children"] = [dict(row) for _ in range(count)]
scene_file.write_text(json.dumps(scene), encoding="utf-8")
PY
    mkdir -p "$dir/save"
    if [ "${UI_SHOTS_SAVE:-bonus}" != "new" ]; then
        "$SAVE_TOOL" import "$dir/save/encSaveData.es3" <"$BONUS_SAVE" >/dev/null
    fi
    if [ -n "${UI_SHOTS_LANG:-}" ]; then
        printf '{"format": "squid-preferences", "version": 1, "entries": {"language": {"type": "string", "value": "%s"}}}\n' \
            "$UI_SHOTS_LANG" >"$dir/save/preferences.json"
    fi
    for screen in 540x960 1080x2400 1536x2048; do
        "$SQUID" --headless --data-dir "$dir/data" --save-dir "$dir/save" --seconds 5 --screen "$screen" \
            --screenshot "$OUT/${name}_${screen}.png" >"$OUT/${name}_${screen}.log" 2>&1 || true
        grep -E '\[(warning|error)\]' "$OUT/${name}_${screen}.log" | grep -v 'UI/indicator' || true
    done
    rm -rf "$dir"
    echo "$OUT/${name}_540x960.png $OUT/${name}_1080x2400.png $OUT/${name}_1536x2048.png"
done <<<"$SHOTS"
