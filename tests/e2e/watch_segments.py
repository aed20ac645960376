#!/usr/bin/env python3
"""Watches the kernel's list of SysV shared-memory segments until killed and
prints each segment the first time it is seen with a mode, as "CPID ID MODE"
(creator's process number, segment id, octal mode without the kernel's
flags). A segment open to others even for a few milliseconds shows here.

Usage: watch_segments.py >LOG &"""
import sys
import time

seen = set()
while True:
    with open("/proc/sysvipc/shm") as table:
        next(table)  # the column names: key shmid perms size cpid ...
        for line in table:
            fields = line.split()
            entry = (fields[4], fields[1], "%o" % (int(fields[2], 8) & 0o777))
            if entry not in seen:
                seen.add(entry)
                print(*entry, flush=True)
    time.sleep(0.002)
