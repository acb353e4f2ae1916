#!/usr/bin/env python3
"""The accounting of the diamond purchases in a data folder: the stored "TotalDiamond" must equal
the starting balance less the prices of what the save files hold (cars owned, upgrade stages).
usage: check_purchases.py DATA_DIR ASSETS_DIR START_BALANCE
Prints "all bought" when every car and stage is bought; exits 1 on a mismatch."""
import json
import os
import sqlite3
import sys

data, assets, start = sys.argv[1], sys.argv[2], int(sys.argv[3])
cars = json.load(open(os.path.join(assets, "catalogue/cars.json")))["cars"]
ups = json.load(open(os.path.join(assets, "catalogue/customisation.json")))["upgrades"]
folder = json.load(open(os.path.join(assets, "catalogue/garage.json"))).get("saveFolder", "VehicleData")


def record(name):
    """The JSON of a save file: a serialization header (17 bytes), an object string record (type 6,
    id 1, 7-bit-encoded length, the text) and the message end (11)."""
    path = os.path.join(data, folder, name, name + "_Save.txt")
    if not os.path.exists(path):
        return None
    b = open(path, "rb").read()
    assert b[17] == 6, path
    at, length, shift = 22, 0, 0
    while True:
        v = b[at]
        at += 1
        length |= (v & 127) << shift
        shift += 7
        if v < 128:
            break
    assert b[at + length] == 11 and at + length + 1 == len(b), path
    return json.loads(b[at:at + length].decode("utf-8"))


spent, complete = 0, True
for index, car in enumerate(cars):
    r = record(car["recordName"])
    owned = index == 0 or bool(r and r.get("isUnlocked"))
    if owned and index != 0:
        spent += car["price"]
    complete &= owned
    for stat, prices in (("SpeedLevel", ups["speed"]), ("AccelerationLevel", ups["acceleration"]),
                         ("HandlingLevel", ups["handling"])):
        level = r.get(stat, 1) if r else 1
        spent += sum(prices[: level - 1])
        complete &= level == 5

db = sqlite3.connect(os.path.join(data, "progress.db"))
rows = dict(db.execute("SELECT key, value FROM kv WHERE key IN ('TotalDiamond', 'PendingPurchase')").fetchall())
db.close()
balance = rows.get("TotalDiamond", 0)
if "PendingPurchase" in rows:
    print("FAIL: a pending purchase is left after a start: %r" % rows["PendingPurchase"])
    sys.exit(1)
if balance != start - spent:
    print("FAIL: TotalDiamond %d, but the save files hold %d diamonds of purchases from %d" % (balance, spent, start))
    sys.exit(1)
print("all bought" if complete else "consistent: %d spent" % spent)
