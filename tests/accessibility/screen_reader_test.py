#!/usr/bin/python3
"""lanwake as a screen reader hears it, over the AT-SPI accessibility bus.

Usage: screen_reader_test.py PROGRAM, with a display (tests/harness/with-display.sh) and inside
the private test network (tests/harness/in-test-network.sh), whose route the test takes away to
make sending fail. The test runs a session bus of its own, on which the accessibility
bus starts as on a desktop.
"""
import os
import subprocess
import sys
import tempfile
import unittest
import warnings

sys.dont_write_bytecode = True  # nothing written into the source tree
from desktop_session import poll, require_private_network, start_session_bus

PROGRAM = None
ADDRESS_WARNING = "Not a well-formed address: a packet for {} would be sent"
NETWORK_UNREACHABLE = "Socket Error # 101\r\nNetwork is unreachable."


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require_private_network()
        cls.folder = tempfile.TemporaryDirectory()
        cls.bus = start_session_bus(cls.folder.name)
        # Only now that the session bus is known can the client library be loaded.
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        cls.Atspi, cls.GLib = Atspi, GLib
        Atspi.init()
        cls.alerts = []
        cls.listener = Atspi.EventListener.new(cls.hear)
        cls.listener.register("window:activate")

    @classmethod
    def tearDownClass(cls):
        cls.listener.deregister("window:activate")
        cls.bus.terminate()
        cls.bus.wait()
        cls.folder.cleanup()

    @classmethod
    def hear(cls, event):
        """Notes what a screen reader says when a window becomes active: for an alert,
        its name and the text of its labels."""
        source = event.source
        if source.get_role() == cls.Atspi.Role.ALERT:
            labels = [c.get_name() for c in cls.children(source)
                      if c.get_role() == cls.Atspi.Role.LABEL]
            cls.alerts.append((source, labels))

    def setUp(self):
        del self.alerts[:]
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([PROGRAM], env=environment)
        self.app = self.wait_for(self.find_application, "lanwake on the accessibility bus")
        self.form1 = self.wait_for(lambda: self.child(self.app, self.Atspi.Role.FRAME, "Form1"),
                                   "the frame Form1")

    def tearDown(self):
        self.program.terminate()
        self.program.wait()

    # Reading the tree and waiting for it, as an assistive technology does.

    def wait_for(self, find, what, timeout=10.0):
        found = poll(find, timeout, lambda: self.GLib.MainContext.default().iteration(False))
        return found or self.fail("no sign of " + what)

    def find_application(self):
        desktop = self.Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_name() == "lanwake" \
                    and app.get_process_id() == self.program.pid:
                return app
        return None

    @staticmethod
    def children(accessible):
        return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]

    def child(self, parent, role, name=None):
        for candidate in self.children(parent):
            if candidate.get_role() == role and name in (None, candidate.get_name()):
                return candidate
        return None

    def showing(self, accessible):
        return accessible.get_state_set().contains(self.Atspi.StateType.SHOWING)

    def do(self, accessible, action):
        # Qt answers the action's name, not its newer localized name.
        warnings.filterwarnings("ignore", "Atspi.Action.get_action_name is deprecated")
        names = [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]
        self.assertIn(action, names, accessible.get_name())
        accessible.do_action(names.index(action))

    def controls(self):
        return self.children(self.form1)

    def alert_announced(self, text):
        """The alert announced with text among its labels, if one was."""
        for alert, labels in self.alerts:
            if text in labels:
                return alert
        return None

    def close_box(self, alert):
        self.do(self.child(self.child(alert, self.Atspi.Role.PANEL), self.Atspi.Role.PUSH_BUTTON, "OK"), "Press")
        self.wait_for(lambda: not self.showing(alert), "the box closing")

    # The tests.

    def test_window_and_controls_read_in_tab_order_with_their_captions(self):
        Role = self.Atspi.Role
        self.assertEqual(self.form1.get_role(), Role.FRAME)
        roles = [c.get_role() for c in self.controls()]
        self.assertEqual(roles, [Role.TEXT, Role.PUSH_BUTTON, Role.CHECK_BOX, Role.TEXT])
        edit1, button1, check_box1, edit2 = self.controls()
        self.assertEqual(edit1.get_name(), "Hardware address")
        self.assertEqual(button1.get_name(), "Send")
        self.assertTrue(check_box1.get_name().startswith("CheckBox1"), check_box1.get_name())
        self.assertIn("repeat", check_box1.get_name())
        self.assertTrue(edit2.get_name())
        # Through the Text interface: newer AT-SPI has a get_text of its own on accessibles.
        self.assertEqual(self.Atspi.Text.get_text(edit1, 0, -1), "00-1b-21-3a-4f-5c")

        self.do(check_box1, "Toggle")
        self.wait_for(lambda: button1.get_name() == "Start", "the caption Start")

    def test_address_warning_says_which_address_the_packet_is_for(self):
        edit1 = self.controls()[0]
        warning = self.child(edit1, self.Atspi.Role.PUSH_BUTTON)
        self.assertIsNotNone(warning)
        self.assertFalse(self.showing(warning), "the default address is well formed")

        edit1.set_text_contents("00-11-22-33-44-5x")
        expected = ADDRESS_WARNING.format("00-11-22-33-44-00")
        self.wait_for(lambda: self.showing(warning) and warning.get_name() == expected,
                      "the warning naming 00-11-22-33-44-00")

        edit1.set_text_contents("00-11-22-33-44-55")
        self.wait_for(lambda: not self.showing(warning), "the warning going away")

    def test_boxes_are_announced_as_alerts_with_their_text(self):
        _, button1, check_box1, _ = self.controls()
        self.do(check_box1, "Toggle")
        self.do(button1, "Press")
        self.wait_for(lambda: button1.get_name() == "Stop", "the caption Stop")

        p_box = self.wait_for(lambda: self.alert_announced("p"), "the p box announced", 5)
        self.close_box(p_box)

        subprocess.run(["ip", "route", "del", "default"], check=True)
        self.addCleanup(subprocess.run, ["ip", "route", "add", "default", "dev", "lo"], check=True)
        error_box = self.wait_for(lambda: self.alert_announced(NETWORK_UNREACHABLE),
                                  "the error box announced", 5)
        self.close_box(error_box)
        self.do(check_box1, "Toggle")
        self.wait_for(lambda: button1.get_name() == "Send", "the caption Send")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
