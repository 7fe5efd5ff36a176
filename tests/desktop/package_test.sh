#!/bin/bash
# The Debian package: built from a copy of the source tree with dpkg-buildpackage (without the
# package's own test run, which the project's test run covers), checked by lintian, unpacked
# into an empty root, where the program must start and every installed file be found.
# Usage: package_test.sh <source dir> <output directory>
# The package and lintian's report are left in the output directory.
set -u
SOURCE_DIR=$1
OUT=$2
APP_ID=org.quorvane.QuorvaneDice

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*"; echo "work files kept in $WORK"; exit 1; }
for tool in dpkg-buildpackage dh lintian fakeroot dpkg-deb desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps.sh --tests)"
done
mkdir -p "$OUT"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qd-package.XXXXXX")

# The tracked files and the new ones not ignored: what a clean clone would hold, without the
# build trees.
if git -C "$SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1; then
    # A file deleted but not yet committed is passed over.
    mkdir "$WORK/src"
    (cd "$SOURCE_DIR" && git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -c 2>/dev/null) |
        tar -x -C "$WORK/src" || fail "cannot copy the source tree"
else
    mkdir "$WORK/src"
    tar -C "$SOURCE_DIR" --exclude='./build*' --exclude='./obj-*' --exclude=./.git -c . |
        tar -x -C "$WORK/src" || fail "cannot copy the source tree"
fi

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
echo "building the package with $jobs jobs"
(cd "$WORK/src" && DEB_BUILD_OPTIONS="nocheck" dpkg-buildpackage -us -uc -b -j"$jobs") \
    >"$OUT/dpkg-buildpackage.log" 2>&1 ||
    fail "dpkg-buildpackage failed: $(tail -n 30 "$OUT/dpkg-buildpackage.log")"
deb=$(ls "$WORK"/quorvane-dice_*.deb 2>/dev/null | head -n 1)
changes=$(ls "$WORK"/quorvane-dice_*.changes 2>/dev/null | head -n 1)
[ -n "$deb" ] && [ -n "$changes" ] || fail "dpkg-buildpackage made no package"
cp "$deb" "$OUT/"

# Errors fail; warnings and the rest are reported.
lintian --fail-on error --display-info "$changes" >"$OUT/lintian.txt" 2>&1
lintian_status=$?
cat "$OUT/lintian.txt"
[ "$lintian_status" = 0 ] || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6gui6 libasound2 fonts-dejavu-core fonts-dejavu-extra; do
    case ", $depends" in *", $dep"*) ;; *) fail "the package does not depend on $dep: $depends" ;; esac
done

root=$WORK/root
dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"
for f in usr/games/quorvane usr/share/applications/$APP_ID.desktop \
    usr/share/metainfo/$APP_ID.metainfo.xml usr/share/man/man6/quorvane.6.gz \
    usr/share/icons/hicolor/scalable/apps/$APP_ID.svg usr/share/doc/quorvane-dice/copyright \
    usr/share/doc/quorvane-dice/html/contents.html; do
    [ -s "$root/$f" ] || fail "the package lacks /$f"
done
for size in 16 24 32 48 64 128 256; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png" ] ||
        fail "the package lacks the $size px icon"
done
desktop-file-validate "$root/usr/share/applications/$APP_ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml" >/dev/null ||
    fail "appstreamcli validate"

mkdir -m 700 "$WORK/runtime"
out=$(env -i PATH="$PATH" HOME="$WORK" XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen \
    QUORVANE_SETTINGS="$WORK/quorvane.ini" QUORVANE_EXIT_AFTER_PAINT=1 QUORVANE_NO_BANNER_PAUSE=1 \
    ${ALSA_CONFIG_PATH:+ALSA_CONFIG_PATH="$ALSA_CONFIG_PATH"} timeout 60 "$root/usr/games/quorvane" 2>&1)
case "$out" in *QUORVANE_PAINTED*) ;; *) fail "the packaged program did not paint: $out" ;; esac

echo "package $(basename "$deb") built, checked and started"
rm -rf "$WORK"
