#!/usr/bin/env bash
# The game buying cars and upgrade stages for diamonds in a loop, killed (kill -9) at a random
# moment, KILLS times; after each kill a start settles what was pending and the stored balance must
# equal the starting balance less the prices of what the save files hold. When everything is
# bought, the next round starts on a fresh data folder.
# The kills take turns with two troubles made at a random moment of the buying, before the kill:
#   full    the disk fills up: the data folder is copied onto a small tmpfs whose free space a
#           filler file cuts to a random few kilobytes, so a write of the buying finds the disk
#           full (the filler is removed before the settling start, the folder copied back);
#   locked  another connection holds the store's write lock (released before the kill or not).
# usage: purchase_kills.sh GAME [KILLS]   (KILLS also from PURCHASE_KILLS; default 20)
#   PURCHASE_MODES: the turns, default "plain full locked"
# The tmpfs needs root or a user namespace (the script re-runs itself under `unshare -rm`).
set -uo pipefail
game=$1
kills=${2:-${PURCHASE_KILLS:-20}}
here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/../../assets" && pwd)
read -r -a modes <<<"${PURCHASE_MODES:-plain full locked}"
can_mount() {
  local probe
  probe=$(mktemp -d) || return 1
  mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null && umount "$probe"
  local ok=$?
  rmdir "$probe"
  return $ok
}
if [[ " ${modes[*]} " == *" full "* ]] && ! can_mount && [ -z "${TV_PURCHASE_NS:-}" ] && unshare -rm true 2>/dev/null; then
  TV_PURCHASE_NS=1 exec unshare -rm "$0" "$@"
fi
work=$(mktemp -d)
pid= holder=
disk=$work/disk
mkdir -p "$disk"
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; [ -n "$holder" ] && kill -9 $holder 2>/dev/null; mountpoint -q "$disk" && umount "$disk"; rm -rf "$work"' EXIT
start=100000
fail() { echo "FAIL: $*"; exit 1; }
if [[ " ${modes[*]} " == *" full "* ]]; then
  # Room for one data folder; the filler takes all but a little of the rest.
  mount -t tmpfs -o size=8m tmpfs "$disk" || fail "cannot mount a tmpfs for the full-disk turns"
fi

# One round: to the garage, then every car bought and every stage of each car upgraded.
{
  echo "set-key policy int 1"
  echo "set-key StartPanel int 1"
  echo "set-key FirstTime int 1"
  echo "wait 7"
  echo "click Garage_Btn"
  echo "print BUYING"
  for car in 0 1 2 3 4 5; do
    echo "click CarBtn_$car"
    echo "call VehicleSelection.UnlockVehicle"
    echo "call Manu_Handler.InspectVehicleBack_Btn"
    echo "click UpGrades_Btn"
    for stat in Speed Acceleration Handling; do
      echo "call Upgrades_Manager.Select${stat}Upgrade"
      for _ in 1 2 3 4; do echo "call Upgrades_Manager.UpgradeVehicle_Btn"; done
    done
    echo "click UpGradesBack_Btn"
  done
  echo "print BOUGHT ALL"
} >"$work/buy.txt"

# Another connection, started before the game so its own start-up does not miss the buying:
# once the game prints BUYING it waits DELAY seconds, takes the store's write lock and holds it
# for HOLD seconds.
hold_lock() {  # DB DELAY HOLD
  rm -f "$work/locked"
  python3 - "$1" "$2" "$3" "$work/out.txt" "$work/locked" <<'PY' &
import os, sqlite3, sys, time
db_file, delay, hold, out, flag = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
for _ in range(2000):
    if os.path.exists(out) and b"BUYING" in open(out, "rb").read():
        break
    time.sleep(0.005)
time.sleep(delay)
db = sqlite3.connect(db_file, isolation_level=None, timeout=2)
db.execute("BEGIN IMMEDIATE")
open(flag, "w").close()
time.sleep(hold)
PY
  holder=$!
}

round=0 fresh=1 bought=0 data=
declare -A turns=() refused=()
for kill in $(seq 1 "$kills"); do
  mode=${modes[$(( (kill - 1) % ${#modes[@]} ))]}
  turns[$mode]=$(( ${turns[$mode]:-0} + 1 ))
  if [ $fresh -eq 1 ]; then
    round=$((round + 1))
    [ -n "$data" ] && rm -rf "$data"
    data=$work/data$round
    mkdir -p "$data"
    "$game" --headless --fast --data-dir "$data" --quit-after 0 >/dev/null 2>&1
    python3 - "$data/progress.db" "$start" <<'PY' || fail "cannot set the starting balance"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO kv VALUES('TotalDiamond', 0, ?)", (int(sys.argv[2]),))
db.commit()
PY
    fresh=0
  fi
  run=$data
  if [ "$mode" = full ]; then
    # A tmpfs syncs at once, so the buying takes milliseconds there: the disk is full from the
    # start, with room for a random part of it.
    run=$disk/data
    rm -rf "$run"
    cp -a "$data" "$run"
    free=$(df --output=avail -B1 "$disk" | tail -n 1)
    room=$(( (RANDOM % 96) * 1024 ))
    [ "$free" -gt "$room" ] && fallocate -l $((free - room)) "$disk/filler"
  fi
  rm -f "$work/out.txt"
  if [ "$mode" = locked ]; then
    hold_lock "$run/progress.db" "0.$(printf '%03d' $((RANDOM % 150)))" "0.$(printf '%03d' $((RANDOM % 400)))"
  fi
  "$game" --headless --fast --data-dir "$run" --script "$work/buy.txt" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  for _ in $(seq 1 1000); do
    grep -q BUYING "$work/out.txt" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.01
  done
  # A random moment of the buying (which takes a few tenths of a second).
  if [ "$mode" = locked ]; then
    for _ in $(seq 1 300); do
      [ -e "$work/locked" ] && break
      kill -0 $holder 2>/dev/null || break
      sleep 0.01
    done
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  else
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  fi
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  status=$?
  pid=
  if [ -n "$holder" ]; then
    wait $holder 2>/dev/null || true
    holder=
  fi
  rm -f "$disk/filler"
  if grep -q "the purchase is not made" "$work/err.txt"; then refused[$mode]=$(( ${refused[$mode]:-0} + 1 )); fi
  # A full disk or a held lock refuses purchases, so the script may stop at a screen a refused
  # purchase did not open (status 1, a failed expectation); anything else is a crash.
  if [ "$mode" != plain ] && [ $status -eq 1 ] && grep -q ": expected " "$work/err.txt"; then status=137; fi
  if [ $status -ne 137 ] && ! grep -q "BOUGHT ALL" "$work/out.txt"; then
    cat "$work/err.txt"
    fail "kill $kill: the buying run failed (status $status)"
  fi
  # The next start settles what the kill left pending.
  "$game" --headless --fast --data-dir "$run" --quit-after 0 >/dev/null 2>"$work/err.txt" || fail "kill $kill ($mode): the start failed"
  verdict=$(python3 "$here/check_purchases.py" "$run" "$assets" "$start") || fail "kill $kill ($mode): $verdict"
  ls "$run"/VehicleData/*/*.corrupt >/dev/null 2>&1 && fail "kill $kill ($mode): a save file was moved aside"
  [ -e "$run/progress.db.corrupt" ] && fail "kill $kill ($mode): the store was moved aside"
  if [ "$run" != "$data" ]; then
    rm -rf "$data"
    cp -a "$run" "$data"
  fi
  if [ "$verdict" = "all bought" ]; then
    bought=$((bought + 1))
    fresh=1
  fi
done
summary=
for m in "${modes[@]}"; do summary+=" $m: ${turns[$m]:-0} turns, ${refused[$m]:-0} with a purchase refused;"; done
echo "$kills kills ($summary ) in $round rounds ($bought bought everything): the balance and the save files agreed every time"
