#!/usr/bin/env bash
# The game buying cars and upgrade stages for diamonds in a loop, killed (kill -9) at a random
# moment, KILLS times; after each kill a start settles what was pending and the stored balance must
# equal the starting balance less the prices of what the save files hold. When everything is
# bought, the next round starts on a fresh data folder.
# usage: purchase_kills.sh GAME [KILLS]   (KILLS also from PURCHASE_KILLS; default 20)
set -uo pipefail
game=$1
kills=${2:-${PURCHASE_KILLS:-20}}
here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/../../assets" && pwd)
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$work"' EXIT
start=100000
fail() { echo "FAIL: $*"; exit 1; }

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

round=0 fresh=1 bought=0 data=
for kill in $(seq 1 "$kills"); do
  if [ $fresh -eq 1 ]; then
    round=$((round + 1))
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
  "$game" --headless --fast --data-dir "$data" --script "$work/buy.txt" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  for _ in $(seq 1 1000); do
    grep -q BUYING "$work/out.txt" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.01
  done
  # A random moment of the buying (which takes a few tenths of a second).
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  status=$?
  pid=
  if [ $status -ne 137 ] && ! grep -q "BOUGHT ALL" "$work/out.txt"; then
    cat "$work/err.txt"
    fail "kill $kill: the buying run failed (status $status)"
  fi
  # The next start settles what the kill left pending.
  "$game" --headless --fast --data-dir "$data" --quit-after 0 >/dev/null 2>"$work/err.txt" || fail "kill $kill: the start failed"
  verdict=$(python3 "$here/check_purchases.py" "$data" "$assets" "$start") || fail "kill $kill: $verdict"
  ls "$data"/VehicleData/*/*.corrupt >/dev/null 2>&1 && fail "kill $kill: a save file was moved aside"
  [ -e "$data/progress.db.corrupt" ] && fail "kill $kill: the store was moved aside"
  if [ "$verdict" = "all bought" ]; then
    bought=$((bought + 1))
    fresh=1
  fi
done
echo "$kills kills in $round rounds ($bought bought everything): the balance and the save files agreed every time"
