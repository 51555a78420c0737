#!/bin/sh
# The level warp on the real executable: `--level 1` plays the first level with nobody touching
# anything to its end (exit 0, the level's state lines, kills and cash, the save in the log); the same seed
# ends with the same state hash, another seed with another; a level the game lacks exits 2.
#   level-run.sh PROGRAM WORK_FOLDER
set -u
program=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "$*"; exit 1; }

"$program" --headless --level 1 --seed 3 --frames 4000 --data-dir "$dir/full" --log "$dir/full.log" >/dev/null 2>&1 ||
  fail "the level run failed with exit code $?"
for line in "Change state Game.States.GameLoadLevelState" "Change state Game.States.GamePlayState" \
  "Change state Game.Level.Player.PlayerIdleAttackState" "GameModel. Save."; do
  grep -qF "$line" "$dir/full.log" || fail "the log lacks \"$line\""
done
# It fights: the character kills zombies and earns their rewards.
grep -Eq "Level over: [1-9][0-9]* zombies killed, [1-9][0-9]* cash earned" "$dir/full.log" ||
  fail "no zombie was killed: $(grep -F 'Level over' "$dir/full.log")"

hash_of() {
  rm -rf "$dir/hash"
  "$program" --headless --level 1 --seed "$1" --frames 900 --state-hash --data-dir "$dir/hash" 2>/dev/null |
    grep -Ex 'state hash: [0-9a-f]{16}'
}
first=$(hash_of 3) && [ -n "$first" ] || fail "no state hash"
second=$(hash_of 3)
other=$(hash_of 4)
echo "seed 3: $first; again: $second; seed 4: $other"
[ "$first" = "$second" ] || fail "the same seed ended elsewhere"
[ "$first" != "$other" ] || fail "another seed ended in the same place"

err=$("$program" --headless --level 99 --frames 10 --data-dir "$dir/bad" 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || fail "--level 99: exit code $code, expected 2"
case "$err" in
  *"--level 99"*) ;;
  *) fail "--level 99: the message does not name the option: $err" ;;
esac
