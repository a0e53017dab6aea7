#!/usr/bin/env bash
# Kills overwrite runs of kestrim-batch at random points and starts them again, then runs two at
# once, on a copy of sample-site grown to PAGES pages; checks that every original page can still be
# found (as the page itself or one of its backups) and that no temporary file is left behind.
#   tools/try-killed-runs.sh [ROUNDS] [PAGES]        (from the repository, after a build)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-20}"
pages="${2:-40}"
batch="$PWD/build/batch/kestrim-batch"
work="$(mktemp -d /tmp/kestrim-killed-XXXXXX)"
site="$work/site"
cp -r sample-site "$site"

# A bigger site: every page shows a few pictures of its own and links the next page.
for i in $(seq 1 "$pages"); do
  mkdir -p "$site/more/p$i"
  cp sample-site/images/harbour.jpg "$site/more/p$i/h$i.jpg"
  cp sample-site/pages/meadow.jpg "$site/more/p$i/m$i.jpg"
  cp sample-site/images/banner.gif "$site/more/p$i/b$i.gif"
  next=$(( i % pages + 1 ))
  printf '<HTML><BODY>\n<IMG SRC="h%d.jpg">\n<IMG SRC=m%d.jpg ALT=x>\n<IMG SRC="b%d.gif">\n<A HREF="../p%d/page.htm">next</A>\n</BODY></HTML>\n' \
    "$i" "$i" "$i" "$next" > "$site/more/p$i/page.htm"
done
sed -i 's#</BODY>#<A HREF="more/p1/page.htm">more</A>\n</BODY>#I' "$site/index.htm"
cp -r "$site" "$work/pristine"

# exec: the background job is the run itself, so that kill -9 reaches it.
slim() { exec "$batch" slim --all --mark-size 1 --overwrite "$site/index.htm" >/dev/null 2>>"$work/messages"; }

start=$(date +%s%N)
(slim) || true
full=$(( ($(date +%s%N) - start) / 1000000 ))
rm -rf "$site" && cp -r "$work/pristine" "$site"
echo "a whole run takes ${full} ms; killing $rounds runs at random points"

for round in $(seq 1 "$rounds"); do
  slim &
  pid=$!
  sleep "$(awk -v ms="$full" -v r="$RANDOM" 'BEGIN { printf "%.3f", (r / 32767) * ms / 1000 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
: > "$work/messages"
(slim) && echo "the run after the kills went to its end"

echo "two runs at once"
slim & first=$!
slim & second=$!
wait "$first" || true
wait "$second" || true
grep -c "Kestrim Site Busy" "$work/messages" | sed 's/^/runs that found the site busy: /'

lost=0
while IFS= read -r original; do
  rel="${original#$work/pristine/}"
  page="$site/$rel"
  base="${page%.*}.bak"
  found=no
  for candidate in "$page" "$base" "$base".*; do
    if [ -f "$candidate" ] && cmp -s "$original" "$candidate"; then found=yes; break; fi
  done
  if [ "$found" = no ]; then echo "LOST: $rel"; lost=$((lost + 1)); fi
done < <(find "$work/pristine" -type f \( -iname '*.htm' -o -iname '*.html' \))
left=$(find "$site" -name '*.kestrim-*.tmp' | wc -l)
echo "original pages lost: $lost; temporary files left: $left; backups: $(find "$site" -name '*.bak*' | wc -l)"
[ "$lost" -eq 0 ] && [ "$left" -eq 0 ] && rm -rf "$work"
[ "$lost" -eq 0 ] && [ "$left" -eq 0 ]
