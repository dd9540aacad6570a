#!/usr/bin/python3
"""Fails, naming them, when processes carrying the tests' mark in their environment still
run once every test has ended, wherever they went:
    no_process_left.py NAME=VALUE"""
import os
import sys

mark = sys.argv[1].encode()
left = []
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        with open(f"/proc/{pid}/environ", "rb") as environ:
            if mark in environ.read().split(b"\0"):
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    left.append(cmdline.read().replace(b"\0", b" ").decode(errors="replace"))
    except OSError:  # gone meanwhile, or another user's
        pass
if left:
    print("the tests left these running:", *left, sep="\n  ")
    sys.exit(1)
