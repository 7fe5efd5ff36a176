#!/usr/bin/env bash
# Fails when a source outside platform/ includes a toolkit or operating-system header.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#include *<(Q[A-Za-z]+|qt[a-z]*/|sys/|netinet/|arpa/|unistd\.h|fcntl\.h|poll\.h|netdb\.h|ifaddrs\.h|alsa/|windows\.h|winsock)'
hits=$(grep -rnE "$pattern" core setup net shell resources/*.h resources/*.cpp tools/sim tests/core 2>/dev/null | grep -v '^resources/gen/' || true)
if [ -n "$hits" ]; then
  echo "Toolkit or system headers outside platform/:"
  echo "$hits"
  exit 1
fi
echo "layering ok"
