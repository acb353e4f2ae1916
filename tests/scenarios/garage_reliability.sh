#!/usr/bin/env bash
# The garage's purchases on disk, through the real game, headless:
#  1. the save file of a bought, painted and upgraded car has the exact file format and fields,
#     and a restart shows the same car, paint and stage;
#  2. a purchase followed at once by kill -9 of the game, then a restart: nothing reported as
#     bought is lost;
#  3. kills at random moments of a run of purchases leave every save file readable;
#  4. saved indices outside their lists fall back to the default items.
# usage: garage_reliability.sh GAME
set -uo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
S=$here/scripts
work=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
pid=
fail() { echo "FAIL: $*"; [ -f "$work/err.txt" ] && cat "$work/err.txt"; exit 1; }
run() {  # run DATA SCRIPT: one headless run that must pass
  "$game" --headless --fast --data-dir "$1" --script "$2" >"$work/out.txt" 2>"$work/err.txt" || fail "$2 on $1"
}
save() { echo "$1/VehicleData/$2/$2_Save.txt"; }
# check_save FILE [FIELD=VALUE ...]: FILE is exactly one binary string record (serialization
# header: type 0, root 1, header -1, version 1.0; object string: type 6, id 1, 7-bit-encoded byte
# length, the JSON; message end: type 11) holding one line of JSON with each FIELD at VALUE.
check_save() {
  local f=$1
  shift
  [ -f "$f" ] || { echo "$f: missing"; return 1; }
  local bytes
  bytes=$(od -An -v -tu1 "$f" | tr -s ' \n' ' ')
  read -r -a b <<<"$bytes"
  local head="${b[*]:0:22}"
  [ "$head" = "0 1 0 0 0 255 255 255 255 1 0 0 0 0 0 0 0 6 1 0 0 0" ] || { echo "$f: bad header: $head"; return 1; }
  local at=22 len=0 shift7=0
  while :; do
    local v=${b[$at]}
    at=$((at + 1))
    len=$((len | ((v & 127) << shift7)))
    shift7=$((shift7 + 7))
    [ "$v" -lt 128 ] && break
  done
  [ $((at + len + 1)) -eq ${#b[@]} ] || { echo "$f: length $len does not end the string at the message end"; return 1; }
  [ "${b[$((at + len))]}" = 11 ] || { echo "$f: no message end"; return 1; }
  local json
  json=$(tail -c +$((at + 1)) "$f" | head -c "$len")
  [ "$(printf '%s' "$json" | wc -l)" -eq 0 ] || { echo "$f: the JSON is not one line"; return 1; }
  case $json in '{"DataFilesCreated":'*'}') ;; *) echo "$f: not the record's JSON"; return 1 ;; esac
  for want in "$@"; do
    local field=${want%%=*} value=${want#*=}
    printf '%s' "$json" | grep -Eq "[{,]\"$field\":$value[,}]" || { echo "$f: $field is not $value"; return 1; }
  done
}

# 1. Purchases, their save file, a restart.
d=$work/one
run "$d" "$S/garage_buy.txt"
check_save "$(save "$d" Sedan_Corsair)" isUnlocked=true BodyColor=5 vinylIsApplied=false SpeedLevel=2 TopSpeed=182 \
  DataFilesCreated=true || fail "save file of the bought car"
check_save "$(save "$d" Hatchback_Vivo)" || fail "save file of car 0"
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
check_save "$(save "$d" Sedan_Corsair)" isUnlocked=true BodyColor=5 vinylIsApplied=false SpeedLevel=2 ||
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
    check_save "$f" || fail "round $round: $f unreadable"
  done
  ls "$d"/VehicleData/*/*.corrupt >/dev/null 2>&1 && fail "round $round: a save file was quarantined"
done
echo "random kills leave every save file readable"

# 4. Saved indices outside their lists: a warning and the default item, never a crash. The
# digits are swapped in place, so the string's length prefix stays right.
d=$work/four
run "$d" "$S/garage_customise.txt"
f=$(save "$d" Hatchback_Vivo)
for field in SavedRim_index SavedVinyl_index SavedSpoiler_index SavedTire_index SavedTireWidth_index SavedRimColor_index; do
  LC_ALL=C sed -i -E "s/\"$field\":[0-9],/\"$field\":9,/" "$f"
done
check_save "$f" SavedRim_index=9 SavedVinyl_index=9 SavedSpoiler_index=9 SavedTire_index=9 SavedTireWidth_index=9 \
  SavedRimColor_index=9 || fail "the edited save file"
run "$d" "$S/garage_bad_indices.txt"
check_save "$f" SavedRim_index=1 || fail "a purchase over the bad indices"
echo "bad saved indices fall back to the default items"
echo "scenario passed"
