#!/usr/bin/env bash
# The README's pictures of play, made from headless frames of the real game:
#   docs/img/play.png  a screenshot of a boosted squid at work, the HUD all shown
#   docs/img/play.gif  seven seconds of that play at 10 frames a second, half size
# The run is seeded, so the same build draws the same sea; ImageMagick (scripts/setup)
# assembles the animation.
#
# Usage: tools/capture/readme_capture.sh [OUT_DIR]   (default docs/img; build first)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-$ROOT/docs/img}"
SQUID="$ROOT/build/release/squid"
[ -x "$SQUID" ] || { echo "build the game first: scripts/build release" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick is missing: scripts/setup" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/squid-capture-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$OUT"

first=10.0   # the newcomer's welcome is tapped through and the boost runs
seconds=7.0  # of play in the animation
fps=10

# A new player taps through the welcome (tools/scripts/welcome.txt, without its quit),
# starts the short boost (the squid then swims to food by itself and every gain counts
# more), nudges it about with the joystick, and the frames are taken.
{
  grep -v -e '^#' -e ' quit$' "$ROOT/tools/scripts/welcome.txt"
  echo "8.0 click floating_panel/right_bottom/boost"
  echo "8.6 click layer_panel/ads/panel/btn/no_ads"
  echo "12.0 drag 270 720 150 760 1.5"
  echo "14.5 drag 270 720 400 640 1.5"
  python3 - "$first" "$seconds" "$fps" "$work" <<'PY'
import sys
first, seconds, fps, work = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
for i in range(int(seconds * fps)):
    print(f"{first + i / fps:.2f} screenshot {work}/frame_{i:03d}.png")
print(f"{first + seconds:.2f} screenshot {work}/still.png")
print(f"{first + seconds + 0.1:.2f} quit")
PY
} | sort -s -n -k1,1 >"$work/play.script"

# The coin and DNA tutorials count as seen, so no page covers the play.
mkdir -p "$work/save"
echo '{"format":"squid-preferences","version":1,"entries":{"tuto_coin":{"type":"int","value":1},"tuto_dna":{"type":"int","value":1}}}' \
  >"$work/save/preferences.json"
(cd "$work" && "$SQUID" --headless --seed 3 --save-dir "$work/save" --script "$work/play.script") \
  >"$work/run.log" 2>&1 ||
  { tail -5 "$work/run.log" >&2; exit 1; }

convert "$work/still.png" -background "#0d3a66" -alpha remove -alpha off -resize 360x -strip "$OUT/play.png"
convert -delay $((100 / fps)) -loop 0 "$work"/frame_*.png -background "#0d3a66" -alpha remove \
  -alpha off -resize 270x +dither -colors 64 -fuzz 3% \
  -layers Optimize "$OUT/play.gif"
ls -l "$OUT/play.png" "$OUT/play.gif"
