#!/usr/bin/python3
"""Maps a small window of its own at the screen's right edge, prints its id
and keeps it until standard input ends: somewhere else for the keyboard's
focus to be.

Usage: other_window.py   (on $DISPLAY)
"""
import sys

from Xlib import X, display

d = display.Display()
screen = d.screen()
window = screen.root.create_window(screen.width_in_pixels - 100, 0, 100, 100, 0, screen.root_depth,
                                   X.InputOutput, X.CopyFromParent,
                                   background_pixel=screen.white_pixel,
                                   event_mask=X.KeyPressMask | X.KeyReleaseMask)
window.map()
d.sync()
print(window.id, flush=True)
sys.stdin.read()
