#!/bin/sh
# The built-in player for N levels: the run exits 0 and prints exactly N level lines, each
# "level L: won|lost, S s, K kills, C cash earned, F frames, worst frame W ms".
#   autoplay-run.sh PROGRAM LEVELS DATA_DIR
set -u
program=$1
levels=$2
data=$3
rm -rf "$data"
out=$("$program" --headless --autoplay --levels "$levels" --seed 1 --data-dir "$data" 2>/dev/null)
code=$?
rm -rf "$data"
printf '%s\n' "$out" | grep '^level '
[ "$code" -eq 0 ] || { echo "the run failed with exit code $code"; exit 1; }
pattern='^level [0-9]+: (won|lost), [0-9]+\.[0-9] s, [0-9]+ kills, [0-9]+ cash earned, [0-9]+ frames, worst frame [0-9]+\.[0-9] ms$'
lines=$(printf '%s\n' "$out" | grep -cE "$pattern")
all=$(printf '%s\n' "$out" | grep -c '^level ')
if [ "$lines" -ne "$levels" ] || [ "$all" -ne "$levels" ]; then
  echo "expected $levels level lines, got $lines well-formed of $all"
  exit 1
fi
