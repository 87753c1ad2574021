#!/usr/bin/env bash
# scripts/test.sh runs the tests in a network of their own, whose outgoing
# connections take ports as Windows gives them (49152 to 65535): never one of
# the ports from which the local model server's is chosen (21000 to 42999).
# Linux gives 32768 to 60999, and Wine cannot bind a listening socket to a
# port that a closed connection still holds, so a test's model server would
# now and then end at once with its port taken.
# Usage: private_network_test.sh (from ctest, run by scripts/test.sh).
set -euo pipefail
if [[ ${TAVRIN_TEST_NETWORK:-} != private ]]; then
  echo "private_network_test: scripts/test.sh could not make a network of the tests' own"
  exit 77
fi
python3 - <<'PY'
import socket, sys
# Only loopback: nothing else on the machine shares the tests' ports.
interfaces = [name for _, name in socket.if_nameindex()]
if interfaces != ["lo"]:
    sys.exit(f"private_network_test: the tests' network has more than loopback: {interfaces}")
# The ports the kernel gives outgoing connections.
with open("/proc/sys/net/ipv4/ip_local_port_range") as ports:
    low, high = map(int, ports.read().split())
if low <= 42999 and high >= 21000:
    sys.exit(f"private_network_test: outgoing connections may take ports {low} to {high},"
             " among the model server's")
print("private_network_test: outgoing connections leave the model server's ports free")
PY
