#!/usr/bin/env python3
"""Reads a car's save file exactly as the game writes it and prints its JSON record.

The file is one binary string record: a serialization header (record type 0, root id 1,
header id -1, version 1.0), one object string (record type 6, object id 1, a 7-bit-encoded
byte length, UTF-8 JSON) and a message end (record type 11), nothing else.
usage: read_save_file.py FILE [FIELD=VALUE ...]   (exit 1 when the file or a field is wrong)
"""
import json
import struct
import sys


def read(path):
    data = open(path, "rb").read()
    header = struct.pack("<BiiII", 0, 1, -1, 1, 0)
    if not data.startswith(header):
        raise ValueError("no serialization header")
    at = len(header)
    if data[at] != 6 or struct.unpack_from("<i", data, at + 1)[0] != 1:
        raise ValueError("no object string with id 1")
    at += 5
    length, shift = 0, 0
    while True:
        byte = data[at]
        at += 1
        length |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            break
    text = data[at:at + length].decode("utf-8")
    at += length
    if data[at:] != b"\x0b":
        raise ValueError("bytes after the string are not exactly one message end")
    if "\n" in text:
        raise ValueError("the JSON is not one line")
    return json.loads(text)


def main():
    try:
        record = read(sys.argv[1])
    except Exception as e:  # any malformed file fails the check
        print(f"{sys.argv[1]}: {e}")
        return 1
    print(json.dumps(record))
    for want in sys.argv[2:]:
        field, value = want.split("=", 1)
        if json.dumps(record.get(field)) != value:
            print(f"{sys.argv[1]}: {field} is {json.dumps(record.get(field))}, expected {value}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
