#!/usr/bin/env bash
# Runs a command inside a private network namespace whose only interface is loopback,
# with a default route over it: a broadcast to 255.255.255.255 reaches receivers in
# the namespace and nothing else. Without root this uses a user namespace.
#   in-test-network [--no-route] COMMAND...
# With --no-route the namespace has no route at all, and every broadcast fails.
#
# The command also runs in a process namespace of its own, which ends with it: whatever
# it starts (display servers, buses, daemons that detach themselves) ends with it too,
# whether it passes, fails or is killed. /proc shows that namespace's processes. Where
# that cannot be (a user namespace inside a container whose /proc is partly covered may
# not mount a /proc of its own), the command shares the process namespace, and what it
# starts may outlive it.
set -euo pipefail

# The shell stays, as the namespace's first process, so that the command does not take
# that process's ways (no default action on signals, orphans to reap).
route='ip route add default dev lo'
if [ "${1:-}" = --no-route ]; then
    route=true
    shift
fi
inner="ip link set lo up && $route && \"\$@\"; exit \$?"
user=()
[ "$(id -u)" -eq 0 ] || user=(--map-root-user)

for namespaces in "--net --pid --fork --kill-child --mount-proc" "--net"; do
    # shellcheck disable=SC2086 # the options, one word each
    if unshare $namespaces "${user[@]}" true 2>/dev/null; then
        [ "$namespaces" = --net ] &&
            echo "in-test-network: cannot make a process namespace here; what the command" \
                "starts may outlive it" >&2
        # shellcheck disable=SC2086
        exec unshare $namespaces "${user[@]}" bash -c "$inner" in-test-network "$@"
    fi
done
echo "in-test-network: cannot make a network namespace here; tests that send will skip" >&2
exec "$@"
