#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from another
# folder, the way a player's desktop would start it: the program must find its data in
# the prefix's share folder (not the source tree), also after the whole prefix moved, and
# say clearly when the data is gone.
#
#   tests/e2e/installed_game.sh [BUILD_DIR]     (default: build/release)
set -uo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "${1:-build/release}" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/squid-installed-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$work/stage" >"$work/install.out" 2>&1; then
  cat "$work/install.out"
  echo "FAIL cmake --install"
  exit 1
fi

for file in bin/squid bin/squid-save share/squid/data/Scene/game.json \
  share/applications/squid.desktop share/icons/hicolor/scalable/apps/squid.svg; do
  [ -e "$work/stage/$file" ] || fail "the install has no $file"
done
grep -q '^Icon=squid$' "$work/stage/share/applications/squid.desktop" ||
  fail "the menu entry does not name the installed icon"

play() {  # name prefix -> the game ran 5 s from an empty folder and used the prefix's data
  local name="$1" prefix="$2"
  mkdir -p "$work/elsewhere-$name"
  (cd "$work/elsewhere-$name" &&
    "$prefix/bin/squid" --headless --seconds 5 --save-dir "$work/save-$name") \
    >"$work/$name.out" 2>&1
  local code=$?
  if [ "$code" -ne 0 ]; then
    fail "$name: the installed game exited $code: $(tail -3 "$work/$name.out")"
  elif ! grep -q "data $prefix/share/squid/data" "$work/$name.out"; then
    fail "$name: the game did not play on the installed data: $(grep -o 'data [^,]*' "$work/$name.out" | head -1)"
  fi
}

play installed "$work/stage"
mv "$work/stage" "$work/moved"
play moved "$work/moved"

# Without any data the game stops at once and says where it looked.
rm -rf "$work/moved/share/squid/data"
(cd "$work" && "$work/moved/bin/squid" --headless --seconds 1 --save-dir "$work/save-none") \
  >"$work/none.out" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "without data the game exited $code, not 1"
grep -q "no game data" "$work/none.out" || fail "without data the game did not say so"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the installed game plays from anywhere"
