#!/usr/bin/env python3
# settings-seeds.py OUTPUT_FOLDER: seeds for the settings-files fuzz target, each a store file and the log beside it
# (four bytes of the file's length, the file, the log), taken as a backup would take them from store files at
# different moments: a log of the file's own saves, an older log beside a newer file, an older file beside a newer
# log, an empty file beside a log, and a file alone.
import os
import shutil
import sqlite3
import struct
import sys
import tempfile

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
work = tempfile.mkdtemp()
path = os.path.join(work, "settings.db")


def read(name):
    try:
        with open(name, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def seed(name, file_bytes, log_bytes):
    with open(os.path.join(out, name), "wb") as f:
        f.write(struct.pack("<I", len(file_bytes)) + file_bytes + log_bytes)


db = sqlite3.connect(path, isolation_level=None)
db.execute("PRAGMA journal_mode=WAL")
db.execute("PRAGMA wal_autocheckpoint=0")
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)")
db.execute("PRAGMA user_version=1")
db.execute("PRAGMA application_id=305419896")
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
snapshots = []
# As the store marks its commits: a new mark at each, but the first of a fresh log keeps the file's.
mark = 305419896
fresh = True
for round_ in range(1, 7):
    db.execute("BEGIN IMMEDIATE")
    for i in range(8):
        db.execute("INSERT OR REPLACE INTO settings VALUES(?, 0, ?)", ("k.%d" % i, round_ * 1000 + i))
    db.execute("INSERT OR REPLACE INTO settings VALUES('scenario.1.data', 2, ?)", (b"x" * (3000 + round_),))
    if not fresh:
        mark += 1
    fresh = False
    db.execute("PRAGMA application_id=%d" % mark)
    db.execute("COMMIT")
    snapshots.append((read(path), read(path + "-wal")))
    if round_ == 3:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        fresh = True
db.close()
first_file, first_log = snapshots[0]
last_file, last_log = snapshots[-1]
seed("own-log", last_file, last_log)
seed("older-log", read(path), first_log)
seed("older-file", first_file, last_log)
seed("empty-file", b"", last_log)
seed("file-alone", read(path), b"")
shutil.rmtree(work)
