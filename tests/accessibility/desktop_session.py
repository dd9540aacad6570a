"""What the accessibility tests share: the private test network they must run in, and a
session bus of their own."""
import os
import socket
import subprocess
import unittest


def require_private_network():
    """Skips the calling test unless only loopback is seen: the namespace that
    scripts/in-test-network makes, whose route the tests may take away. Fails it instead
    when CI=true."""
    if [name for _, name in socket.if_nameindex()] == ["lo"]:
        return
    reason = "not in a private network namespace; run it through ctest"
    if os.environ.get("CI") == "true":
        raise AssertionError(reason)
    raise unittest.SkipTest(reason)


def start_session_bus(folder):
    """A session bus on a file socket, which reaches across network namespaces; its address
    goes into DBUS_SESSION_BUS_ADDRESS. Returns the bus's process."""
    bus = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1",
         "--address=unix:dir=" + folder],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    bus.stdout.close()
    return bus
