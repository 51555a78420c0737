#!/bin/sh
# A game that cannot start, or a level that cannot, ends headless with exit code 3 and a message
# naming what is wrong; it never runs on to its frame budget (or forever, with --autoplay).
#   cannot-start.sh PROGRAM ASSETS WORK_FOLDER
set -u
program=$1
assets=$2
dir=$3
rm -rf "$dir"
mkdir -p "$dir"
failed=0

# expect NAME MESSAGE ARGS...: exit code 3, MESSAGE in the output, well before the budget.
expect() {
  name=$1
  message=$2
  shift 2
  out=$(timeout 120 "$program" --headless --frames 100000 "$@" 2>&1)
  code=$?
  case "$out" in
    *"$message"*) found=1 ;;
    *) found=0 ;;
  esac
  if [ "$code" -ne 3 ] || [ "$found" -ne 1 ]; then
    echo "$name: exit code $code (expected 3), message \"$message\" found: $found"
    echo "$out" | tail -5
    failed=1
  else
    echo "$name: exit 3, $(echo "$out" | grep -m1 'could not start' | cut -c1-160)"
  fi
}

touch "$dir/a-file"
expect "data folder is a file" "cannot create the folder $dir/a-file" --data-dir "$dir/a-file"
expect "data folder is /dev/null" "/dev/null" --data-dir /dev/null

mkdir -p "$dir/folder-store/store.sqlite3"
expect "store is a folder" "store.sqlite3 is not a regular file" --data-dir "$dir/folder-store"

mkdir -p "$dir/fifo-store"
mkfifo "$dir/fifo-store/store.sqlite3"
expect "store is a FIFO" "store.sqlite3 is not a regular file" --data-dir "$dir/fifo-store" --autoplay

mkdir -p "$dir/loop-store"
ln -s store.sqlite3 "$dir/loop-store/store.sqlite3"
expect "store is a symlink loop" "store.sqlite3" --data-dir "$dir/loop-store"

# Content: a copy of the assets with one file broken.
cp -r "$assets" "$dir/assets-enemy"
sed 's/"Health": [0-9]*/"Health": "many"/' "$assets/Enemies/Walker.json" > "$dir/assets-enemy/Enemies/Walker.json"
expect "bad enemy kind" "Enemies/Walker.json: /Health" --data-dir "$dir/enemy-data" --assets "$dir/assets-enemy" --autoplay

# A navigation radius the crowd cannot take: refused at load, not at every spawn.
cp -r "$assets" "$dir/assets-prefab"
sed 's/"Radius": *[0-9.]*/"Radius": 100/' "$assets/Prefabs/ZombieWalker.json" > "$dir/assets-prefab/Prefabs/ZombieWalker.json"
expect "prefab radius" "ZombieWalker.json: /NavAgent/Radius" --data-dir "$dir/prefab-data" --assets "$dir/assets-prefab" --autoplay

# A level whose scene cannot be built (a ground tile with no model): the level, not the game,
# fails, after the menu opened.
cp -r "$assets" "$dir/assets-level"
sed 's/"g": "TileGrass"/"g": "TileNoSuchGround"/' "$assets/Levels/FarmRoad.json" > "$dir/assets-level/Levels/FarmRoad.json"
expect "level scene" "The level could not start: Level" --data-dir "$dir/level-data" --assets "$dir/assets-level" --autoplay

# A level file that does not read at all stops the start.
cp -r "$assets" "$dir/assets-broken-level"
sed 's/"BuildIndex": 1/"BuildIndex": 4294967297/' "$assets/Levels/FarmRoad.json" > "$dir/assets-broken-level/Levels/FarmRoad.json"
expect "level file" "FarmRoad.json: /BuildIndex" --data-dir "$dir/broken-level-data" --assets "$dir/assets-broken-level"

exit $failed
