#!/bin/sh
# The built-in player from a fresh store, on each of several seeds: within LEVELS levels it
# opens level TARGET and plays it (it always picks the highest open level, so a line for TARGET
# shows the level was opened).
#   autoplay-opens-level.sh PROGRAM LEVELS TARGET SEEDS...
set -u
program=$1
levels=$2
target=$3
shift 3
failed=0
for seed in "$@"; do
  data=$(mktemp -d)
  out=$("$program" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$data" 2>/dev/null)
  code=$?
  rm -rf "$data"
  first=$(printf '%s\n' "$out" | grep '^level ' | grep -n "^level $target:" | head -1 | cut -d: -f1)
  if [ "$code" -ne 0 ]; then
    echo "seed $seed: the run failed with exit code $code"
    failed=1
  elif [ -z "$first" ]; then
    echo "seed $seed: level $target not reached in $levels levels:"
    printf '%s\n' "$out" | grep '^level '
    failed=1
  else
    echo "seed $seed: level $target played as level $first of the run"
  fi
done
exit "$failed"
