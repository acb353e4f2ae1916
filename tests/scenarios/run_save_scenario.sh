#!/usr/bin/env bash
# Runs one scenario script through the headless game on a fresh data folder.
#   run_save_scenario.sh GAME SCRIPT [--corrupt-save RECORD] [--check-save RECORD]
# --corrupt-save puts a damaged save file for RECORD in place before the run; after the run it
# must have been moved aside as <file>.corrupt.
# --check-save checks that RECORD's save file has the save-file layout: the serialization header,
# a string record with a two-byte length, the JSON line starting with the record's first member,
# and the end record.
set -euo pipefail
game=$1
script=$2
shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
corrupt=""
check=""
while [ $# -gt 0 ]; do
  case $1 in
    --corrupt-save) corrupt=$2; shift 2 ;;
    --check-save) check=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
save() { echo "$data/VehicleData/$1/$1_Save.txt"; }
if [ -n "$corrupt" ]; then
  mkdir -p "$data/VehicleData/$corrupt"
  printf 'half a save' >"$(save "$corrupt")"
fi
"$game" --headless --fast --data-dir "$data" --script "$script"
if [ -n "$corrupt" ]; then
  test -f "$(save "$corrupt").corrupt" || { echo "no quarantined copy of $corrupt" >&2; exit 1; }
fi
if [ -n "$check" ]; then
  f=$(save "$check")
  test -f "$f" || { echo "no save file $f" >&2; exit 1; }
  head=$(head -c 22 "$f" | od -An -tx1 | tr -d ' \n')
  [ "$head" = "0001000000ffffffff01000000000000000601000000" ] || { echo "bad record header: $head" >&2; exit 1; }
  size=$(($(stat -c %s "$f") - 25))  # header 22, length 2, end record 1
  len=$(head -c 24 "$f" | tail -c 2 | od -An -tu1 | awk '{print ($1 % 128) + $2 * 128}')
  [ "$len" = "$size" ] || { echo "length prefix $len, JSON bytes $size" >&2; exit 1; }
  [ "$(tail -c 1 "$f" | od -An -tx1 | tr -d ' ')" = "0b" ] || { echo "no end record" >&2; exit 1; }
  head -c 44 "$f" | tail -c 20 | grep -q '^{"DataFilesCreated":' || { echo "JSON does not start with DataFilesCreated" >&2; exit 1; }
fi
