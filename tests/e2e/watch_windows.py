#!/usr/bin/python3
"""Watches the X screen for windows being created or mapped, until STOPFILE
exists; prints "watching" once it listens, then one line per such event.

Usage: watch_windows.py STOPFILE
"""
import os
import sys
import time

from Xlib import X, display

NAMES = {X.CreateNotify: "created", X.MapNotify: "mapped"}


def drain(d):
    while d.pending_events():
        event = d.next_event()
        if event.type in NAMES:
            print(f"{NAMES[event.type]} 0x{event.window.id:x}", flush=True)


def main():
    d = display.Display()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    print("watching", flush=True)
    while not os.path.exists(sys.argv[1]):
        drain(d)
        time.sleep(0.02)
    # Whatever the server did before the stop has been sent by the time the
    # round trip returns.
    d.sync()
    drain(d)


if __name__ == "__main__":
    main()
