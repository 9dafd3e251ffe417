#!/usr/bin/env bash
# Usage: ViewerEndToEnd.sh PROGRAM PICTURES OUTDIR
# Starts the built program as a user would, on the current display: real clicks on each option
# button and real keys, each screenshot's picture area against what the bitmap in PICTURES
# predicts (stretched to its rectangle by plain area averaging, or at its own size and clipped
# by the frame), and a close that must end the program with status 0. Exits 77 (skipped) when
# the program is not built.
set -euo pipefail
program=$1 pictures=$2 outdir=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [[ ! -f $program ]]; then
  echo "e2e: the program is not built ($program)"
  exit 77
fi
source "$root/scripts/screenshots"
rm -rf "$outdir"
mkdir -p "$outdir/expected"

# Where picture n lies on the client area at 120 dots per inch (frame at 210,10, pictures 20
# px below its top), and what the screen must show there.
picture_crop=(- 411x361+210+30 431x371+210+30 411x361+220+30 431x371+210+30 431x371+210+30
  431x371+210+30 431x371+210+30)
for n in 1 3 4 5 6 7; do
  convert "$pictures/Image$n.bmp" -scale "${picture_crop[n]%%+*}!" "$outdir/expected/$n.png"
done
convert "$pictures/Image2.bmp" -crop 431x371+10+0 +repage "$outdir/expected/2.png"

failures=0
# Root-mean-square difference, 0 to 1, against a limit that any sound scaling meets.
expect_picture() {
  local shot=$1 n=$2 what=$3 limit=0.03
  ((n == 2)) && limit=0.002
  convert "$shot" -crop "${picture_crop[n]}" +repage "$outdir/actual.png"
  local rmse
  rmse=$(compare -metric RMSE "$outdir/actual.png" "$outdir/expected/$n.png" null: 2>&1 |
    sed -E 's/.*\((.*)\).*/\1/' || true)
  if awk -v r="$rmse" -v l="$limit" 'BEGIN { exit !(r <= l) }'; then
    echo "ok: $what shows Image$n (difference $rmse)"
  else
    echo "FAILED: $what should show Image$n (difference $rmse, limit $limit; $shot)"
    failures=$((failures + 1))
  fi
}

echo "== clicks"
viewer_screenshots "$program" "$outdir/clicks" >/dev/null
expect_picture "$outdir/clicks/start.png" 1 "the start"
for k in 0 1 2 3 4 5 6; do
  expect_picture "$outdir/clicks/choice-$k.png" $((k + 1)) "a click on option $k"
done

echo "== keys"
mkdir -p "$outdir/keys"
viewer_start "$program"
viewer_keys Tab Tab # the focus moves to option 2 and chooses nothing
viewer_capture "$outdir/keys/tab-tab.png"
expect_picture "$outdir/keys/tab-tab.png" 1 "Tab Tab"
viewer_keys Down # moves to option 3 and chooses it
viewer_capture "$outdir/keys/down.png"
expect_picture "$outdir/keys/down.png" 4 "Tab Tab Down"
viewer_keys Up Up
viewer_capture "$outdir/keys/up-up.png"
expect_picture "$outdir/keys/up-up.png" 2 "Tab Tab Down Up Up"
viewer_close
echo "ok: closing the window ended the program with status 0"

((failures == 0)) || exit 1
