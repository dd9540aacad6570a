#!/usr/bin/python3
"""lanwake as a blind user hears it: what the Orca screen reader says, driven by real keys.

Usage: orca_test.py PROGRAM, with an X display (tests/harness/with-display.sh x11) and inside the
private test network (tests/harness/in-test-network.sh), whose route the test takes away to make
sending fail. It starts what a desktop has for Orca: a session bus, a window manager, the
accessibility bus, a sound server whose only output is a null sink (it plays in real
time, as a sound card does), speech-dispatcher with espeak-ng, and Orca itself, whose
debug file records every utterance it sends to speech ("SPEECH OUTPUT").
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
from desktop_session import poll, require_private_network, start_session_bus

PROGRAM = None
PYTHON = "/usr/bin/python3"  # Orca's own interpreter, whatever python3 comes first on PATH

# Runs Orca with its debug file written line by line: Orca 43 buffers it, and the last
# utterances would show only when more followed.
ORCA_LINE_BUFFERED = """
import builtins, runpy, sys
debug_file = sys.argv[1]
open_file = builtins.open
def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file:
        return open_file(file, mode, buffering=1)
    return open_file(file, mode, *args, **kwargs)
builtins.open = open_line_buffered
sys.argv = ["orca", "--debug-file=" + debug_file]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""

SPEECH_DISPATCHER_CONFIG = """
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
"""

# Orca 43 says "push button" where Orca 48 says "button". With Qt 6.4, a change under the
# focus is heard as a notification.
BUTTON = r"(push )?button"
NOTIFICATION = r"(notification )?"
WELL_FORMED = NOTIFICATION + r"A well formed address of the computer to wake"
NOT_WELL_FORMED = NOTIFICATION + r"Not a well formed address, the packet would be for {}"
NETWORK_UNREACHABLE = r"Socket Error # 101(\s|\\[rn])+Network is unreachable"
# The field read with its text, which Orca 43 reads without its last character.
ADDRESS = r"00-1b-21-3a-4f-[0-9a-z]{0,2}"
# What Orca says of the keys pressed as it echoes them: their names, the letter typed, and
# the letter BackSpace deletes.
KEY_ECHOES = {"Tab": r"tab", "shift+Tab": r"(left )?shift|tab", "space": r"space",
              "BackSpace": r"backspace|\w", "Escape": r"escape", "KP_Enter": r"return|enter",
              "End": r"end"}
# Orca 51 with Qt 6.11 says the key that presses the window's default button after the
# button's name, wherever it is read.
DEFAULT_BUTTON_KEY = r"Enter"
# Tries of Escape and Space, each racing the next tick's box, before repeat mode counts as
# not stopping (see stop_repeating).
TRIES_TO_STOP = 20


class OrcaTest(unittest.TestCase):
    def setUp(self):
        require_private_network()
        folder = tempfile.TemporaryDirectory(prefix="lanwake-orca-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        # A desktop session of its own: nothing of the user's settings, buses or sound.
        for name in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.folder, name), mode=0o700)
        os.environ.update(
            HOME=self.folder, XDG_CONFIG_HOME=self.folder + "/config",
            XDG_DATA_HOME=self.folder + "/data", XDG_CACHE_HOME=self.folder + "/cache",
            XDG_RUNTIME_DIR=self.folder + "/runtime", LANG="C.UTF-8")
        os.environ.pop("LC_ALL", None)

        self.addCleanup(self.stop, start_session_bus(self.folder))
        self.start(["openbox"])
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                    "-L", "module-null-sink", "-L", "module-native-protocol-unix"])
        self.wait_for(lambda: os.path.exists(self.folder + "/runtime/pulse/native"),
                      "the sound server")
        speechd = self.folder + "/speech-dispatcher"
        shutil.copytree("/etc/speech-dispatcher", speechd)
        with open(speechd + "/speechd.conf", "a") as conf:
            conf.write(SPEECH_DISPATCHER_CONFIG)
        os.makedirs(self.folder + "/speech-logs")
        self.start(["speech-dispatcher", "-s", "-t", "0", "-C", speechd,
                    "-L", self.folder + "/speech-logs", "-c", "unix_socket", "-S", "default"])
        self.wait_for(lambda: os.path.exists(
            self.folder + "/runtime/speech-dispatcher/speechd.sock"), "speech-dispatcher")

        self.debug_file = self.folder + "/orca-debug.txt"
        self.addCleanup(self.print_transcript)
        # In a process namespace of its own: Orca will not start while it sees another Orca
        # of the same user, such as the tester's own or that of a test beside this one.
        self.start(["unshare", "--pid", "--fork", "--kill-child", "--mount-proc",
                    PYTHON, "-c", ORCA_LINE_BUFFERED, self.debug_file])
        self.wait_heard(r"Screen reader on", 60)
        # Between its greeting and listening to the desktop, Orca looks for a window that is
        # already open; a window opening just then is half seen. A user's Orca is listening
        # long before the program starts.
        self.wait_for(lambda: re.search(r"ORCA: Starting (ATSPI registry|Atspi main event loop)",
                                        self.orca_log()), "Orca listening")
        self.said_before_the_program = len(self.utterances())
        self.program = self.start([PROGRAM])
        self.window = self.wait_for(self.find_window, "the window Form1")
        # The window manager gives a new window the keys, as on a desktop. Taking them again
        # here would make the window lose and regain them while Orca is still presenting its
        # opening, which a user starting the program never causes.
        self.wait_for(lambda: self.focused_window() == self.window, "the window taking the keys")

    def start(self, command):
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, process)
        return process

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(2)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def find_window(self):
        """The window once it is on the screen: focusing it any earlier fails."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def wait_for(self, find, what, timeout=30.0):
        return poll(find, timeout) or self.fail("no sign of " + what)

    # What Orca says.

    def print_transcript(self):
        print("What Orca said:", file=sys.stderr)
        for utterance in self.utterances():
            print("    " + utterance, file=sys.stderr)
        if os.path.exists(self.debug_file):
            kept = os.path.abspath("orca_test-debug.txt")
            shutil.copyfile(self.debug_file, kept)
            print("Orca's own log, with every event it got: " + kept, file=sys.stderr)

    def orca_log(self):
        try:
            with open(self.debug_file, errors="replace") as debug:
                return debug.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Each utterance, with what Orca's log says it was generated for: the role and the
        name of the object ("push button | OK") whose speech Orca began to generate last
        before it, as Orca knew them then."""
        subject, spoken = None, []
        for match in re.finditer(r"generation for \[([^\]]*)\]|SPEECH OUTPUT: '(.*?)' ?\{'established",
                                 self.orca_log(), re.S):
            if match.group(1) is not None:
                subject = match.group(1)
            else:
                spoken.append((match.group(2).rstrip(".").strip(), subject))
        return spoken

    def utterances(self):
        return [utterance for utterance, _ in self.spoken()]

    def heard_since(self, mark, pattern):
        """The utterances since the mark (a count of utterances) that are pattern."""
        return [u for u in self.utterances()[mark:] if re.fullmatch(pattern, u)]

    def wait_heard(self, pattern, timeout=20.0, since=0):
        return self.wait_for(lambda: self.heard_since(since, pattern),
                             "Orca saying " + repr(pattern), timeout)

    def settle(self, quiet=1.0, timeout=30.0):
        """Waits until Orca has said nothing new for quiet seconds."""
        deadline = time.monotonic() + timeout
        count, since = len(self.utterances()), time.monotonic()
        while time.monotonic() - since < quiet:
            self.assertLess(time.monotonic(), deadline, "Orca never fell silent")
            time.sleep(0.1)
            now = len(self.utterances())
            if now != count:
                count, since = now, time.monotonic()

    def keys(self, *keys):
        """Presses keys as a user does; returns the mark of what Orca says from then on."""
        mark = len(self.utterances())
        subprocess.run(["xdotool", "key", *keys], check=True)
        return mark

    def assert_nothing_unexpected(self, mark, keys, expected, what):
        """Fails when Orca said anything a user would not expect after pressing keys, from
        the mark on: all but the phrases expected and Orca's echo of the keys (and of a
        letter typed or deleted), and but a button of a box that a key had just closed."""
        allowed = list(expected) + [KEY_ECHOES.get(key, r"\w") for key in keys]
        allowed.append(DEFAULT_BUTTON_KEY)
        spoken = self.spoken()[mark:]
        unexpected = []
        for utterance, subject in spoken:
            if any(re.fullmatch(pattern, utterance, re.I) for pattern in allowed):
                continue
            if self.read_after_it_closed(utterance, subject):
                print(f"Orca read a closed box's button as {utterance!r}: it began to read "
                      f"[{subject}], which went before Orca asked for its name", file=sys.stderr)
                continue
            unexpected.append(utterance)
        self.assertEqual(unexpected, [], what + ", said something unexpected: " +
                         repr([utterance for utterance, _ in spoken]))

    @staticmethod
    def read_after_it_closed(utterance, subject):
        """Whether the utterance is Orca reading a button of a box that a key has closed
        under it: the bare role, where Orca's log names the button by its name as Orca
        began to read it. Orca asks for the name again as it speaks, and a button gone by
        then has none. A button that really has no name has none from the start."""
        if subject is None or not re.fullmatch(BUTTON, utterance):
            return False
        role, _, name = subject.partition(" | ")
        return re.fullmatch(BUTTON, role) is not None and name.strip() != ""

    def step(self, keys, expected, what, settle=True, also=()):
        """Presses keys (none: what the program's start brings) and waits until Orca has
        said each of the expected phrases, in order, and then, unless told not to, until it
        falls silent. Fails when Orca said anything else but the echo of the keys and the
        phrases that also names, which a user expects too but Orca may leave out. Returns
        the utterances from the keys on."""
        mark = self.keys(*keys) if keys else self.said_before_the_program
        for pattern in expected:
            self.wait_heard(pattern, since=mark)
        if settle:
            self.settle()
        said = self.utterances()[mark:]
        positions = [next(i for i, u in enumerate(said) if re.fullmatch(p, u))
                     for p in expected]
        self.assertEqual(positions, sorted(positions), what + ": " + repr(said))
        self.assert_nothing_unexpected(mark, keys, list(expected) + list(also), what)
        return said

    def stop_repeating(self):
        """Escape, then Space as soon as the window has the keys again, without waiting for
        speech, as the README says; once more should the next box come first and take the
        Space. Returns once Orca says the caption is Start again.

        Each try races the next tick: the Space must reach the button before the next box
        comes up. On a busy machine the test's own keys, each from a program it starts,
        may lose that race several times running, as a user of a busy computer may; so it
        tries up to TRIES_TO_STOP times, and fails only when none stops repeat mode."""
        start = NOTIFICATION + r"Start( " + BUTTON + ")?"
        next_box = r"alert lanwake, p"
        expected = [start, r"Start sending one packet every second", r"Form1( frame)?",
                    next_box, r"OK " + BUTTON]
        for tries in range(1, TRIES_TO_STOP + 1):
            mark = self.keys("Escape")
            self.wait_for(lambda: self.focused_window() == self.window,
                          "the window taking the keys again", 5)
            self.keys("space")
            # Which came first is told by what Orca says, however long it takes to say it:
            # pressing Space again before Orca has said Start would start repeating again.
            self.wait_for(lambda: self.heard_since(mark, start) or self.heard_since(mark, next_box),
                          "Orca saying Start, or the next box")
            if self.heard_since(mark, start):
                print(f"repeat mode stopped at try {tries} of Escape and Space", file=sys.stderr)
                self.settle()
                self.assert_nothing_unexpected(mark, ["Escape", "space"], expected,
                                               "Escape and Space")
                return
        self.fail("Escape and Space did not stop repeat mode")

    def where_am_i(self, warning):
        """Orca's Where Am I says the field with the warning it has now.

        Orca 48 on Qt 6.8 has read, once in two runs, the warning from before the last
        change, a second after it had announced the new one from the event that carried
        it, when lanwake's description was the new one. So it is asked up to three times;
        each stale reading is reported, and three of them fail."""
        for _ in range(3):
            said = self.step(["KP_Enter"], [r"Hardware address text"], "where am I",
                             also=[ADDRESS, NOT_WELL_FORMED.format(r"[0-9a-f ]+")])
            if any(re.fullmatch(warning, u) for u in said):
                return
            print("Where Am I read a warning gone since: " + repr(said), file=sys.stderr)
        self.fail("Where Am I never read " + repr(warning))

    @staticmethod
    def focused_window():
        return subprocess.run(["xdotool", "getwindowfocus"],
                              capture_output=True, text=True).stdout.strip()

    # The test: the rows of what happens and what Orca says, in the order a user goes.

    def test_what_a_blind_user_hears(self):
        window_opens = self.step(
            [], [r"Form1( frame)?", r"Hardware address text", WELL_FORMED], "the window opens",
            also=[ADDRESS])

        tab_round = window_opens + self.step(
            ["Tab"], [r"Send " + BUTTON, r"Send one packet now to wake the computer"],
            "Tab to Send")
        tab_round += self.step(
            ["Tab"], [r"CheckBox1, repeat every second check box not checked",
                      r"Send one packet every second until stopped"], "Tab to CheckBox1")
        # Tab selects the whole text of the field.
        tab_round += self.step(["Tab"], [r"Hardware address text", WELL_FORMED],
                               "Tab back to the address", also=[ADDRESS + r"( selected)?",
                                                                r"selected"])
        for utterance in tab_round:
            if "00-1b-21-3a-4f" in utterance:
                continue  # the address as it stands in the field
            self.assertLessEqual(len(utterance), 70, utterance)
            self.assertNotRegex(utterance, r"[-:;()]", "read out as punctuation words")

        # The warning is said once when it comes, not on every key, and again when its
        # address changes.
        self.step(["End"], [], "End", also=[r"Text unselected"])
        typed = self.step(["BackSpace"], [NOT_WELL_FORMED.format("00 00 00 00 00 00")],
                          "a malformed address typed")
        typed += self.step(["BackSpace"], [r"5"], "one more key")
        self.assertEqual(
            len([u for u in typed if re.search(r"well formed", u)]), 1, typed)
        self.step(["x", "y"], [NOT_WELL_FORMED.format("00 1b 21 3a 4f 00")],
                  "the warning's address changes")
        self.where_am_i(NOT_WELL_FORMED.format("00 1b 21 3a 4f 00"))
        # Keys that the program takes one at a time, as a slow typist's, may make it warn
        # once more on the way, of the address short of its last byte.
        self.step(["BackSpace", "BackSpace", "5", "c"], [WELL_FORMED],
                  "a well-formed address again",
                  also=[NOT_WELL_FORMED.format("00 00 00 00 00 00")])

        # Send fails: the error box is read with its text.
        subprocess.run(["ip", "route", "del", "default"], check=True)
        self.step(["Tab", "space"],
                  [r"alert lanwake, " + NETWORK_UNREACHABLE, r"OK " + BUTTON], "Send fails",
                  also=[r"Send " + BUTTON, r"Send one packet now to wake the computer"])
        subprocess.run(["ip", "route", "add", "default", "dev", "lo"], check=True)
        self.step(["Escape"], [r"Send " + BUTTON], "the error box closed",
                  also=[r"Form1( frame)?", r"Send one packet now to wake the computer"])

        # Start: "Stop" is heard at once, before the first box, and each box with its text.
        self.step(["Tab"], [r"CheckBox1, repeat every second check box not checked"],
                  "Tab to CheckBox1", also=[r"Send one packet every second until stopped"])
        # The caption becomes Start on the button, not where the user is: nothing is said
        # of it.
        self.step(["space"], [r"checked"], "repeat ticked")
        # The user hears where they are before pressing Start. Orca behind the program by
        # more than the period (a busy or emulated computer) would get to the focus on the
        # button only once the first box had made the window inactive, and say nothing of
        # the button; the new caption of where it knows the user is, it says when it can.
        self.step(["shift+Tab"], [r"Start " + BUTTON], "back to the button",
                  also=[r"Start sending one packet every second"])
        self.step(["space"],
                  [NOTIFICATION + r"Stop( " + BUTTON + ")?", r"alert lanwake, p",
                   r"OK " + BUTTON], "Start pressed", settle=False)

        self.stop_repeating()
        after_stop = len(self.utterances())
        time.sleep(2.5)  # more than the period, in which a box would come
        self.assertFalse(self.heard_since(after_stop, r"alert.*"), "a box came after Stop")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
