"""What the accessibility tests share: the private test network they must run in, a
session bus of their own, and waiting for what they look for."""
import os
import socket
import subprocess
import time
import unittest


def require_private_network():
    """Skips the calling test (fails it when CI=true) unless only loopback is seen: the
    namespace of tests/harness/in-test-network.sh, whose route the tests may take away."""
    if [name for _, name in socket.if_nameindex()] == ["lo"]:
        return
    reason = "not in a private network namespace; run it through ctest"
    if os.environ.get("CI") == "true":
        raise AssertionError(reason)
    raise unittest.SkipTest(reason)


def start_session_bus(folder):
    """A session bus on a file socket, which reaches across network namespaces, in
    DBUS_SESSION_BUS_ADDRESS. Returns the bus's process."""
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1",
         "--address=unix:dir=" + folder],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    bus.stdout.close()
    return bus


def poll(find, timeout, between=lambda: None):
    """Calls find until it returns something true, and returns that; None once timeout
    seconds have passed. between runs before each call, as a test's event loop needs."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        between()
        found = find()
        if found:
            return found
        time.sleep(0.02)
    return None
