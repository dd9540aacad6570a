#!/usr/bin/env bash
# Runs a command in a private network namespace whose only interface is loopback, with a
# default route over it (none with --no-route, so that every broadcast fails), and a
# process namespace of its own, so that whatever it starts ends with it; without root,
# in a user namespace:
#   in-test-network.sh [--no-route] COMMAND...
set -euo pipefail

# The shell stays the namespace's first process, which has no default action on signals.
route='ip route add default dev lo'
if [ "${1:-}" = --no-route ]; then
    route=true
    shift
fi
# A hang-up (the terminal closed) would end unshare first, which kills all inside before it
# cleans up: so unshare ignores it, and the command gets it, unless it was started under
# nohup.
hangup=''
if ! (($(sed -n 's/^SigIgn:\t/0x/p' /proc/$$/status) & 1)); then
    trap '' HUP
    hangup='env --default-signal=HUP'
fi
inner="ip link set lo up && $route && $hangup \"\$@\"; exit \$?"
user=()
[ "$(id -u)" -eq 0 ] || user=(--map-root-user)

# A user namespace in a container whose /proc is partly covered may not mount its own.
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
