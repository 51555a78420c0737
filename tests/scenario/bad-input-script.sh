#!/bin/sh
# A malformed input script: the program exits with the usage-error code (2) and a message that
# names the file and the line.
#   bad-input-script.sh PROGRAM WORK_FOLDER
set -u
program=$1
dir=$2
mkdir -p "$dir"
script="$dir/bad-input.txt"
printf '0 tap 10 10\n5 drag 1 2\n' > "$script"
err=$("$program" --headless --frames 10 --data-dir "$dir" --input-script "$script" 2>&1 >/dev/null)
code=$?
if [ "$code" -ne 2 ]; then
  echo "exit code $code, expected 2"
  exit 1
fi
case "$err" in
  *"$script:2: drag: expected X1 Y1 X2 Y2 FRAMES, got 2 values"*) echo "$err" ;;
  *) echo "the message does not name the file and line:"; echo "$err"; exit 1 ;;
esac
