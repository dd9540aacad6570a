#!/usr/bin/python3
"""lanwake.exe under Wine as a person uses it: real keys through the X server, a listener
for what it sends, and what the window and its boxes show, read from outside.

Usage: lanwake_exe_test.py LANWAKE_EXE WINDOW_PROBE_EXE, inside tests/harness/in-wine.sh (a
private network, an X server with a window manager and a Wine prefix of the test's own),
whose route the test takes away to make sending fail.
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "accessibility"), os.path.join(here, "..", "harness")]
from desktop_session import poll, require_private_network
from wake_listener import WakeListener, packet_for

PROGRAM = None
PROBE = None
NETWORK_UNREACHABLE = "Socket Error # 10051\r\nNetwork is unreachable."


class Desktop:
    """What window_probe.exe saw: the visible top-level windows, each with its controls,
    and the control with the keyboard."""

    def __init__(self, lines):
        self.windows = []
        for line in lines:
            kind, *fields = line.split("\t")
            fields = [f.replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")
                      for f in fields]
            if kind == "window":
                handle, class_name, title, owner, enabled = fields
                self.windows.append({"handle": handle, "class": class_name, "title": title,
                                     "owner": owner, "enabled": enabled == "1",
                                     "controls": [], "focus": None})
            elif kind == "control":
                handle, class_name, ident, text, visible, enabled, checked = fields
                self.windows[-1]["controls"].append(
                    {"handle": handle, "class": class_name, "id": int(ident), "text": text,
                     "visible": visible == "1", "enabled": enabled == "1",
                     "checked": checked == "1"})
            elif kind == "focus":
                self.windows[-1]["focus"] = fields[0]

    def form1(self):
        return next((w for w in self.windows if w["class"] == "TForm1"), None)

    def boxes(self):
        """The message boxes open, each with its title, its text and its owner."""
        found = []
        for window in self.windows:
            if window["class"] != "#32770":
                continue
            texts = [c["text"] for c in window["controls"]
                     if c["class"] == "Static" and c["text"] and c["visible"]]
            found.append({"title": window["title"], "text": texts[0] if texts else "",
                          "owner": window["owner"], "handle": window["handle"]})
        return found

    def control(self, ident):
        return next(c for c in self.form1()["controls"] if c["id"] == ident)


EDIT1, BUTTON1, CHECKBOX1, EDIT2 = 100, 101, 102, 103


class LanwakeExeTest(unittest.TestCase):
    def setUp(self):
        require_private_network()
        self.listener = WakeListener()
        self.addCleanup(self.listener.close)
        # What Wine says, for a window that never shows: its loader's and server's errors.
        self.wine_messages = tempfile.TemporaryFile("w+")
        self.addCleanup(self.wine_messages.close)
        self.program = subprocess.Popen(["wine", PROGRAM], stdout=subprocess.DEVNULL,
                                        stderr=self.wine_messages)
        self.addCleanup(self.end_program)
        self.window = self.wait_for(self.find_window, "the window Form1")
        self.wait_for(lambda: self.focused_window() == self.window, "the window taking the keys")

    def end_program(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()

    # What the test sees.

    def find_window(self):
        if self.program.poll() is not None:
            self.fail(f"lanwake.exe ended with {self.program.returncode} before its window"
                      " showed; Wine said:\n" + self.wine_said())
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def wine_said(self):
        self.wine_messages.seek(0)
        return self.wine_messages.read()

    @staticmethod
    def focused_window():
        return subprocess.run(["xdotool", "getwindowfocus"],
                              capture_output=True, text=True).stdout.strip()

    def desktop(self):
        # Wine may fail to start the probe while a window of lanwake's comes or goes; a
        # probe that fails three times in a row is a fault.
        for _ in range(3):
            probe = subprocess.run(["wine", PROBE], capture_output=True, text=True)
            if probe.returncode == 0:
                return Desktop(probe.stdout.splitlines())
            time.sleep(0.1)
        self.fail(f"window_probe.exe ended with {probe.returncode}: {probe.stderr}")

    def received(self):
        """Every datagram that has arrived so far, with the time of its arrival."""
        return self.listener.received()

    def wait_for(self, find, what, timeout=30.0):
        return poll(find, timeout, between=self.received) or self.fail(
            f"no sign of {what}; Wine said:\n{self.wine_said()}")

    def wait_for_box(self, text, timeout=10.0):
        return self.wait_for(
            lambda: next((b for b in self.desktop().boxes() if b["text"] == text), None),
            "a box saying " + repr(text), timeout)

    def wait_for_no_box(self):
        self.wait_for(lambda: not self.desktop().boxes(), "the boxes closing", 10)

    def caption(self):
        return self.desktop().control(BUTTON1)["text"]

    # What the test does, as a person does.

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)

    def tick_repeat_box_and_start(self):
        self.keys("Tab", "Tab", "space")  # from the address, past Send, to CheckBox1
        self.wait_for(lambda: self.desktop().control(CHECKBOX1)["checked"], "the box ticked")
        self.keys("shift+Tab")
        self.assertEqual(self.caption(), "Start")
        self.keys("space")

    # The tests.

    def test_typed_address_is_sent_once_by_space_and_by_return(self):
        self.keys("Home", "shift+End")
        self.type("0A:bc:DE:f0:12:34")
        self.keys("Tab", "space")
        self.wait_for(lambda: len(self.received()) >= 1, "the datagram")
        time.sleep(1.5)
        self.assertEqual([data for _, data in self.received()], [packet_for("0a-bc-de-f0-12-34")])

        self.keys("Return")
        self.wait_for(lambda: len(self.received()) >= 2, "the datagram of Return")
        self.assertEqual(self.received()[1][1], packet_for("0a-bc-de-f0-12-34"))
        self.assertEqual(self.desktop().boxes(), [], "a send shows no box")

    def test_repeat_mode_sends_every_second_with_a_p_box_until_stopped(self):
        self.tick_repeat_box_and_start()
        started = time.monotonic()
        self.assertEqual(self.caption(), "Stop")
        form1 = self.desktop().form1()["handle"]
        for close in ("Escape", "Return"):
            box = self.wait_for_box("p")
            self.assertEqual(box["title"], "lanwake")
            self.assertEqual(box["owner"], form1)
            self.assertFalse(self.desktop().form1()["enabled"], "the window under a box")
            self.keys(close)
            self.wait_for_no_box()
        # Escape closes the next box and gives the keys back to Stop, which Space presses.
        self.wait_for_box("p")
        self.keys("Escape", "space")
        self.wait_for(lambda: self.caption() == "Start", "Start on the button again")
        stopped = len(self.received())
        time.sleep(2.5)

        times = [t - started for t, _ in self.received()]
        self.assertEqual(len(times), stopped, "a datagram after Stop")
        self.assertGreaterEqual(len(times), 3)
        # One a second from a second after Start: never early, and late only by what a
        # busy machine adds.
        for tick, arrival in enumerate(times, start=1):
            self.assertGreater(arrival, tick - 0.05, f"tick {tick} came early")
            self.assertLess(arrival, tick + 0.9, f"tick {tick} came late")
        for _, data in self.received():
            self.assertEqual(data, packet_for("00-1b-21-3a-4f-5c"))

    def test_failing_send_shows_the_winsock_error_and_the_window_goes_on(self):
        subprocess.run(["ip", "route", "del", "default"], check=True)
        # Back for the tests after this one, however this one ends.
        self.addCleanup(subprocess.run, ["ip", "route", "replace", "default", "dev", "lo"],
                        check=True)
        self.keys("Tab", "space")
        box = self.wait_for_box(NETWORK_UNREACHABLE)
        self.assertEqual(box["title"], "lanwake")
        self.assertEqual(self.received(), [])
        self.keys("Escape")
        self.wait_for_no_box()

        subprocess.run(["ip", "route", "replace", "default", "dev", "lo"], check=True)
        self.assertEqual(self.caption(), "Send")
        self.keys("space")
        self.wait_for(lambda: len(self.received()) == 1, "the datagram once the route is back")

    def test_closing_the_window_ends_the_program_and_its_sends(self):
        self.tick_repeat_box_and_start()
        self.wait_for_box("p")
        self.keys("Escape")
        self.wait_for_no_box()
        self.keys("alt+F4")
        self.assertEqual(self.program.wait(10), 0)
        sent = len(self.received())
        time.sleep(2.5)
        self.assertEqual(len(self.received()), sent, "a datagram after the close")


if __name__ == "__main__":
    PROGRAM, PROBE = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
