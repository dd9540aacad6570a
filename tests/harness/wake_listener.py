"""What lanwake sends, as the tests that drive a built or installed program receive it.
    python3 tests/harness/wake_listener.py FILE
records every datagram, in hexadecimal one a line, into FILE until 5 s after the last,
and creates FILE.ready once it listens: for a test written in shell."""
import socket
import sys
import time

WAKE_PORT = 32767


def packet_for(address):
    """The packet for 00-11-22-33-44-55 (any one character between the pairs), written
    out from its definition: six bytes 0xFF and the address sixteen times."""
    return b"\xff" * 6 + bytes.fromhex("".join(address[i:i + 2] for i in range(0, 17, 3))) * 16


class WakeListener:
    """Every datagram that reaches the wake-up port of this network, from its making on."""

    def __init__(self):
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._socket.bind(("", WAKE_PORT))
        self._socket.setblocking(False)
        self.arrivals = []  # (time.monotonic() of the arrival, the datagram)

    def close(self):
        self._socket.close()

    def received(self):
        while True:
            try:
                self.arrivals.append((time.monotonic(), self._socket.recv(65536)))
            except BlockingIOError:
                return self.arrivals

    def wait_for(self, count, timeout):
        """The datagrams so far once count have arrived, or None after timeout seconds."""
        deadline = time.monotonic() + timeout
        while len(self.received()) < count:
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.05)
        return [data for _, data in self.arrivals]


def record(path):
    """How long the first datagram may take is the test's to bound."""
    listener = WakeListener()
    open(path + ".ready", "w").close()
    written = 0
    with open(path, "w", buffering=1) as recorded:
        while written == 0 or time.monotonic() - listener.arrivals[-1][0] < 5:
            for _, data in listener.received()[written:]:
                recorded.write(data.hex() + "\n")
                written += 1
            time.sleep(0.05)


if __name__ == "__main__":
    record(sys.argv[1])
