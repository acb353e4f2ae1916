#!/usr/bin/env bash
# The garage's purchases on disk, through the real game, headless:
#  1. the save file of a bought, painted and upgraded car has the exact file format and fields,
#     and a restart shows the same car, paint and stage;
#  2. a purchase followed at once by kill -9 of the game, then a restart: nothing reported as
#     bought is lost;
#  3. kills at random moments of a run of purchases leave every save file readable.
# usage: garage_reliability.sh GAME
set -uo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
S=$here/scripts
reader=$here/read_save_file.py
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=
fail() { echo "FAIL: $*"; [ -f "$work/err.txt" ] && cat "$work/err.txt"; exit 1; }
run() {  # run DATA SCRIPT: one headless run that must pass
  "$game" --headless --fast --data-dir "$1" --script "$2" >"$work/out.txt" 2>"$work/err.txt" || fail "$2 on $1"
}
save() { echo "$1/VehicleData/$2/$2_Save.txt"; }

# 1. Purchases, their save file, a restart.
d=$work/one
run "$d" "$S/garage_buy.txt"
python3 "$reader" "$(save "$d" Sedan_Corsair)" isUnlocked=true BodyColor=5 vinylIsApplied=false SpeedLevel=2 TopSpeed=182 \
  DataFilesCreated=true >/dev/null || fail "save file of the bought car"
python3 "$reader" "$(save "$d" Hatchback_Vivo)" >/dev/null || fail "save file of car 0"
run "$d" "$S/garage_after_restart.txt"
echo "purchases survive a restart"

# 2. kill -9 right after the game reported the purchase.
d=$work/two
mkdir -p "$d"
"$game" --headless --fast --data-dir "$d" --script "$S/garage_kill_after_purchase.txt" >"$work/kill.txt" 2>"$work/err.txt" &
pid=$!
for _ in $(seq 1 600); do
  grep -q PURCHASED "$work/kill.txt" 2>/dev/null && break
  kill -0 $pid 2>/dev/null || fail "the game ended before the purchase"
  sleep 0.05
done
grep -q PURCHASED "$work/kill.txt" || fail "no purchase reported"
kill -9 $pid
{ wait $pid; } 2>/dev/null
python3 "$reader" "$(save "$d" Sedan_Corsair)" isUnlocked=true BodyColor=5 vinylIsApplied=false SpeedLevel=2 >/dev/null ||
  fail "save file after the kill"
run "$d" "$S/garage_after_kill.txt"
echo "a purchase killed at once survives"

# 3. Kills at random moments while paints are bought one after the other.
d=$work/three
script=$work/paints.txt
{
  echo "set-key policy int 1"
  echo "set-key StartPanel int 1"
  echo "set-key FirstTime int 1"
  echo "set-key TotalCash int 100000000"
  echo "wait 7"
  echo "click Garage_Btn"
  echo "click Customization_Btn"
  echo "click PaintCustomization_Btn"
  echo "print BUYING"
  for i in $(seq 1 1500); do
    echo "click PaintBtn_$(( i % 9 ))"
    echo "call Data_Handler.SaveColorData"
  done
  echo "print BOUGHT ALL"
} >"$script"
for round in 1 2 3; do
  "$game" --headless --fast --data-dir "$d" --script "$script" >"$work/kill.txt" 2>"$work/err.txt" &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q BUYING "$work/kill.txt" 2>/dev/null && break
    sleep 0.02
  done
  sleep "0.0$(( RANDOM % 10 ))"
  kill -9 $pid 2>/dev/null || fail "round $round: the game ended before the kill"
  { wait $pid; } 2>/dev/null
  for f in "$d"/VehicleData/*/*_Save.txt; do
    python3 "$reader" "$f" >/dev/null || fail "round $round: $f unreadable"
  done
  ls "$d"/VehicleData/*/*.corrupt >/dev/null 2>&1 && fail "round $round: a save file was quarantined"
done
echo "random kills leave every save file readable"
echo "scenario passed"
