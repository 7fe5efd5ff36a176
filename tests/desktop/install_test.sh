#!/bin/bash
# The installed game: `cmake --install` into a temporary prefix, which is then moved elsewhere,
# must give a valid menu entry and AppStream entry that name each other, the icon at every
# size, a manual page that lists what the README and the keys page list, and a program that
# starts from there and shows its help pages.
# Usage: install_test.sh <build dir> <source dir> <qd-e2e-rect> <artefact directory>
TEST_NAME=desktop_install
BUILD_DIR=$1
SOURCE_DIR=$2
APP_ID=org.quorvane.QuorvaneDice
ICON_SIZES="16 24 32 48 64 128 256"
. "$SOURCE_DIR/tests/e2e/lib.sh"
for tool in desktop-file-validate appstreamcli identify man; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed (scripts/install-deps.sh --tests)"
done
e2e_setup "$BUILD_DIR/program/quorvane" "$3" "$4"

# Installed into one prefix and run from another: nothing may lead back to where it was built
# or installed.
cmake --install "$BUILD_DIR" --prefix "$WORK/first" >"$WORK/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"
mv "$WORK/first" "$WORK/moved"
PREFIX=$WORK/moved
share=$PREFIX/share
desktop=$share/applications/$APP_ID.desktop
metainfo=$share/metainfo/$APP_ID.metainfo.xml
manpage=$share/man/man6/quorvane.6

for f in "$PREFIX/bin/quorvane" "$desktop" "$metainfo" "$manpage" \
    "$share/doc/quorvane-dice/html/contents.html" "$share/doc/quorvane-dice/html/keys.html"; do
    [ -s "$f" ] || e2e_fail "not installed: ${f#"$PREFIX"/}"
done

desktop-file-validate "$desktop" >"$WORK/validate.log" 2>&1 ||
    e2e_fail "desktop-file-validate: $(cat "$WORK/validate.log")"
appstreamcli validate --no-net "$metainfo" >"$WORK/validate.log" 2>&1 ||
    e2e_fail "appstreamcli validate: $(cat "$WORK/validate.log")"

# The entries must agree with each other and with what is installed.
entry() { grep -m 1 "^$1=" "$desktop" | cut -d= -f2-; }
[ "$(entry Icon)" = "$APP_ID" ] || e2e_fail "the menu entry names icon \"$(entry Icon)\""
[ -x "$PREFIX/bin/$(entry Exec)" ] || e2e_fail "the menu entry starts \"$(entry Exec)\", not installed in bin/"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    e2e_fail "the AppStream entry does not launch $APP_ID.desktop"
grep -q "<id>$APP_ID</id>" "$metainfo" || e2e_fail "the AppStream entry's id is not $APP_ID"
case ";$(entry Categories)" in *";Game;BoardGame;"*) ;; *) e2e_fail "categories: $(entry Categories)" ;; esac

for size in $ICON_SIZES; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
    [ -s "$icon" ] || e2e_fail "no icon at $size px"
    got=$(identify -format '%m %wx%h' "$icon" 2>&1)
    [ "$got" = "PNG ${size}x${size}" ] || e2e_fail "the $size px icon is \"$got\""
done
svg=$share/icons/hicolor/scalable/apps/$APP_ID.svg
grep -q '<svg' "$svg" 2>/dev/null || e2e_fail "no scalable icon"

# The manual page: no formatting warnings, and every key of the keys page, every variable of
# the README and the settings file's path are in it.
warnings=$(MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >"$WORK/man.txt")
[ -z "$warnings" ] || e2e_fail "man page warnings: $warnings"
keys=$(grep -o 'class="key">[^<]*<' "$SOURCE_DIR/resources/help/keys.html" | sed 's/.*>\(.*\)</\1/' | sort -u)
[ -n "$keys" ] || e2e_fail "no keys found on the keys page"
variables=$(grep -o '`QUORVANE_[A-Z_]*' "$SOURCE_DIR/README.md" | tr -d '`' | sort -u)
[ -n "$variables" ] || e2e_fail "no variables found in the README"
for word in $keys $variables "Quorvane Dice/quorvane.ini" XDG_CONFIG_HOME; do
    grep -qF -- "$word" "$WORK/man.txt" || e2e_fail "the manual page does not mention \"$word\""
done

# Starts and paints with no display at all.
out=$(cd "$WORK" && env -i PATH="$PATH" HOME="$WORK" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    QT_QPA_PLATFORM=offscreen QUORVANE_SETTINGS="$WORK/offscreen.ini" QUORVANE_EXIT_AFTER_PAINT=1 \
    QUORVANE_NO_BANNER_PAUSE=1 ${ALSA_CONFIG_PATH:+ALSA_CONFIG_PATH="$ALSA_CONFIG_PATH"} \
    timeout 60 "$PREFIX/bin/quorvane" 2>&1)
case "$out" in *QUORVANE_PAINTED*) ;; *) e2e_fail "the installed program did not paint: $out" ;; esac

# A first start opens the help at the new player's page: the installed program must show the
# very page the program of the build tree shows.
help_window() {
    rm -f "$SETTINGS"
    e2e_start_program "$1"
    e2e_wait_window '^Quorvane Dice Help$' 30
    local help=$WIN x y w h
    # The New Game dialog opens after the help; the help is raised above it for the picture.
    e2e_wait_window '^New Game of Quorvane Dice$' 30
    xdotool windowmove "$help" 20 20 windowraise "$help"
    sleep 1
    read -r x y < <(e2e_window_origin "$help")
    read -r w h < <(e2e_window_size "$help")
    e2e_grab "${w}x${h}+$x+$y" "$ARTEFACTS/$TEST_NAME-help-$1.png"
    kill "$E2E_PROG_PID" 2>/dev/null
    wait "$E2E_PROG_PID" 2>/dev/null
}
PROGRAM=$BUILD_DIR/program/quorvane help_window build
PROGRAM=$PREFIX/bin/quorvane help_window installed
# Dark text on the page's white, not an empty window.
dark=$(convert "$ARTEFACTS/$TEST_NAME-help-installed.png" -colorspace gray -threshold 50% \
    -format '%[fx:1-mean]' info:)
awk -v d="$dark" 'BEGIN { exit !(d > 0.01 && d < 0.5) }' || e2e_fail "the help window shows no page (dark share $dark)"
diff=$(e2e_pixel_diff "$ARTEFACTS/$TEST_NAME-help-build.png" "$ARTEFACTS/$TEST_NAME-help-installed.png")
[ "$diff" = 0 ] || e2e_fail "the installed program's help differs from the build tree's ($diff pixels)"
e2e_log "installed tree checked"
