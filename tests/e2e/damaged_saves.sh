#!/usr/bin/env bash
# Starts the real game on saves damaged behind their envelope, from outside, the way a
# player's phone would: each start must play 20 s and exit 0, and the game's next save must
# still hold what it could not read, under "<key>_damaged".
#
#   tests/e2e/damaged_saves.sh [BUILD_DIR]     (default: build/release)
set -uo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/release}"
squid="$build/squid"
tool="$build/squid-save"
work="$(mktemp -d "${TMPDIR:-/tmp}/squid-damaged-saves-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL $1: $2"
  failures=$((failures + 1))
}

# The save document with these entries (members of "entries", JSON).
document() {
  printf '{"format":"squid-save","version":1,"entries":{%s}}' "$1"
}

# A string entry holding TEXT.
text_entry() {
  python3 -c 'import json,sys; print(json.dumps(sys.argv[1]) + ":" + json.dumps({"type": "string", "value": sys.argv[2]}), end="")' "$1" "$2"
}

play() {  # name folder -> 0 when the game played 20 s and exited 0
  local name="$1" dir="$2"
  "$squid" --headless --seconds 20 --save-dir "$dir" >"$dir.out" 2>&1
  local code=$?
  if [ "$code" -ne 0 ]; then
    fail "$name" "the game exited $code: $(tail -3 "$dir.out")"
    return 1
  fi
}

# The value stored under KEY in DIR's save, as JSON text ("" when absent).
stored() {
  "$tool" export "$1/encSaveData.es3" |
    python3 -c 'import json,sys; e=json.load(sys.stdin)["entries"].get(sys.argv[1]); print(json.dumps(e, sort_keys=True) if e else "")' "$2"
}

# name, key of the damaged entry, its entry JSON (without the key), a check in Python on the
# progress record after the game's save (variable g; may be empty).
check_case() {
  local name="$1" key="$2" entry="$3" progress_check="$4"
  local dir="$work/$name"
  mkdir -p "$dir"
  document "\"$key\":$entry" | "$tool" import "$dir/encSaveData.es3" || {
    fail "$name" "squid-save import refused the prepared save"
    return
  }
  local before
  before="$(stored "$dir" "$key")"
  play "$name" "$dir" || return
  local kept
  kept="$(stored "$dir" "${key}_damaged")"
  [ "$kept" = "$before" ] || fail "$name" "the next save did not keep $key aside (kept: '$kept')"
  if [ -n "$progress_check" ]; then
    "$tool" export "$dir/encSaveData.es3" | python3 -c "
import json, sys
g = json.loads(json.load(sys.stdin)['entries']['squid_generation']['value'])
assert $progress_check, g
" 2>"$dir.check" || fail "$name" "progress after the save: $(tail -1 "$dir.check")"
  fi
  echo "ok   $name"
}

# A folder where the save file should be: the game plays without a save and never touches it.
dir="$work/folder"
mkdir -p "$dir/encSaveData.es3"
touch "$dir/encSaveData.es3/inside"
if play folder "$dir"; then
  [ -d "$dir/encSaveData.es3" ] && [ -f "$dir/encSaveData.es3/inside" ] ||
    fail folder "the folder in place of the save was changed"
  grep -q "not a regular file" "$dir/squid.log" || fail folder "the log does not say why"
  "$tool" export "$dir/encSaveData.es3" >/dev/null 2>&1
  code=$?
  [ "$code" -eq 2 ] || fail folder "squid-save export exited $code, not 2"
  echo "ok   folder"
fi

book='{"fish_level_list":[{"key":"plankton","level":9},{"key":"shrimp","level":5},{"key":"sardine","level":3},{"key":"clownfish","level":2},{"key":"tuna","level":1}]}'
check_case fish_level_cut_short fish_level \
  "$(text_entry x "${book:0:100}" | sed 's/^"x"://')" ""
check_case progress_as_int squid_generation '{"type":"int","value":7}' "g['current_level'] == 1"
check_case coin_as_text squid_generation \
  "$(text_entry x '{"current_level":4,"current_coin":"1422"}' | sed 's/^"x"://')" \
  "g['current_level'] == 4 and g['current_coin'] >= 1422"
check_case hundred_thousand_legs squid_generation \
  "$(text_entry x '{"current_generation":9,"current_mutant_long_leg":100000}' | sed 's/^"x"://')" \
  "g['current_mutant_long_leg'] <= 4"
check_case position_beyond_a_float squid_generation \
  "$(text_entry x '{"current_level":3,"last_x":1e39,"last_y":-5}' | sed 's/^"x"://')" \
  "abs(g['last_x']) < 1e6 and abs(g['last_y']) < 1e6"
check_case past_the_tables squid_generation \
  "$(text_entry x '{"current_generation":99,"current_level":42,"current_tier":9}' | sed 's/^"x"://')" \
  "g['current_level'] == 10 and g['current_tier'] == 5 and g['current_generation'] == 10"

if [ "$failures" -ne 0 ]; then
  echo "$failures damaged-save check(s) failed"
  exit 1
fi
echo "all damaged-save checks passed"
