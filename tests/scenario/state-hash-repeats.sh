#!/bin/sh
# Runs a headless program twice with --state-hash and the given arguments, each run in a fresh
# data folder (so the second does not start from what the first saved); passes when each run
# printed exactly one "state hash: <16 hex digits>" line on standard output (among the log's
# info lines) and both hashes are equal.
#   state-hash-repeats.sh PROGRAM ARGS...
set -u
program=$1
shift
hash_of() {
  data=$(mktemp -d)
  out=$("$program" --state-hash --data-dir "$data" "$@" 2>/dev/null)
  code=$?
  rm -rf "$data"
  [ "$code" -eq 0 ] || { echo "the run failed with exit code $code" >&2; return 1; }
  lines=$(printf '%s\n' "$out" | grep -c 'state hash')
  hash=$(printf '%s\n' "$out" | grep -Ex 'state hash: [0-9a-f]{16}')
  if [ "$lines" -ne 1 ] || [ -z "$hash" ]; then
    echo "expected one line \"state hash: <16 hex digits>\", got $lines:" >&2
    printf '%s\n' "$out" | grep 'state hash' >&2
    return 1
  fi
  echo "$hash"
}
first=$(hash_of "$@") || exit 1
second=$(hash_of "$@") || exit 1
echo "$first"
if [ "$first" != "$second" ]; then
  echo "the second run ended elsewhere: $second"
  exit 1
fi
