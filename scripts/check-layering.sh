#!/usr/bin/env bash
# Fails when a source includes a header it has no right to:
#  - a toolkit or operating-system header outside platform/;
#  - a header of our own from a folder its layer does not use (the allow-list below, the same
#    graph the libraries' CMakeLists.txt link: every dependency runs one way);
#  - a backend's private header (platform/qt/) outside platform/, the platform's test aids
#    (platform/testing.h) outside platform/ and tests/, or the resource generator's own
#    (resources/gen/) outside resources/.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

pattern='#include *<(Q[A-Za-z]+|qt[a-z]*/|sys/|netinet/|arpa/|unistd\.h|fcntl\.h|poll\.h|netdb\.h|ifaddrs\.h|alsa/|windows\.h|winsock)'
hits=$(grep -rnE "$pattern" core settings setup net shell program resources/*.h resources/*.cpp tools/sim tests/core tests/net tests/fuzz 2>/dev/null | grep -v '^resources/gen/' || true)
if [ -n "$hits" ]; then
  echo "Toolkit or system headers outside platform/:"
  echo "$hits"
  status=1
fi

# The folders whose headers a source may include, by where the source lives. A folder not listed
# has no layer yet and must be added here before it may include any of ours.
allowed_for() {
  case "$1" in
    core/* | tools/sim/* | tests/core/*) echo "core" ;;
    platform/* | tests/platform/*) echo "platform" ;;
    resources/* | tests/resources/* | tests/templates/*) echo "resources platform" ;;
    settings/*) echo "settings core platform" ;;
    net/*) echo "net core platform" ;;
    tests/setup/*) echo "settings net core platform" ;;
    tests/net/* | tests/fuzz/* | tests/support/*) echo "net core platform" ;;
    shell/*) echo "shell core platform resources settings" ;;
    setup/*) echo "setup shell net settings resources core platform" ;;
    tests/e2e/*) echo "resources core platform" ;;
    program/* | tools/bench/* | tests/shell/* | tests/dialogs/*)
      echo "program setup shell net settings resources core platform" ;;
    *) echo "-" ;;
  esac
}

# Only folders of ours count; an include without a folder names a file beside the includer.
layers=" core platform resources settings net shell setup program "

bad=""
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  lineno=${rest%%:*}
  target=$(sed -E 's/^[^"]*"([^"]*)".*$/\1/' <<<"${rest#*:}")
  folder=${target%%/*}
  if [[ $target == *../* ]]; then
    bad+="$file:$lineno: includes $target (reach a header by its folder, not by ../)"$'\n'
    continue
  fi
  case "$layers" in *" $folder "*) ;; *) continue ;; esac
  allowed=" $(allowed_for "$file") "
  case "$allowed" in
    *" $folder "*) ;;
    *) bad+="$file:$lineno: includes $target (allowed here:${allowed% })"$'\n'; continue ;;
  esac
  case "$target" in
    platform/qt/*) [[ $file == platform/* ]] || bad+="$file:$lineno: includes the Qt backend's private $target"$'\n' ;;
    platform/testing.h) [[ $file == platform/* || $file == tests/* ]] || bad+="$file:$lineno: includes the test aids $target outside tests/"$'\n' ;;
    resources/gen/*) [[ $file == resources/* ]] || bad+="$file:$lineno: includes the generator's own $target"$'\n' ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' \
  --include='*.cpp' --include='*.h' --include='*.in' \
  core platform resources settings net shell setup program tools tests 2>/dev/null || true)

if [ -n "$bad" ]; then
  echo "Includes that run against the layers:"
  printf '%s' "$bad"
  status=1
fi

[ "$status" = 0 ] && echo "layering ok"
exit "$status"
