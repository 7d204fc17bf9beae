#!/usr/bin/env bash
# Installs the build folder given as $1 into a temporary prefix and checks:
# - the programs, desktop entry, icon, metadata and manual pages are where menus and `man`
#   look for them, and the validators that are present accept them;
# - the installed program starts for a user with nothing prepared, makes its program folder
#   in the user's data folder, and writes nothing beside its executable;
# - on a system without share/doc, Help (Ctrl+H) still opens the installed guide through the
#   desktop's opener (a stand-in xdg-open that records what it was given), under Xvfb;
# - the window carries the program's icon and the class its desktop entry names.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

app=org.vrxlink.VRXLink
for f in bin/vrxlink bin/vrxlink-cli bin/vrxlink-sim \
    share/applications/$app.desktop share/icons/hicolor/scalable/apps/$app.svg \
    share/metainfo/$app.metainfo.xml share/man/man1/vrxlink.1.gz \
    share/man/man1/vrxlink-cli.1.gz share/man/man1/vrxlink-sim.1.gz \
    share/vrxlink/guide/en/index.html share/vrxlink/guide/es/index.html \
    share/doc/vrxlink/guide/en/index.html share/doc/vrxlink/copyright \
    share/bash-completion/completions/vrxlink-cli; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
for f in vrxlink vrxlink-cli vrxlink-sim; do
    [ -x "$prefix/bin/$f" ] || fail "bin/$f is not executable"
done
zgrep -q "@PROJECT_VERSION@" "$prefix"/share/man/man1/*.1.gz &&
    fail "a version placeholder was left unfilled"
grep -q "@PROJECT_VERSION@" "$prefix/share/metainfo/$app.metainfo.xml" &&
    fail "a version placeholder was left unfilled"
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app.svg" || fail "icon is no SVG"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop entry"
else
    echo "SKIP: desktop-file-validate not installed"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" ||
        fail "AppStream metadata"
else
    echo "SKIP: appstreamcli not installed"
fi
if command -v groff >/dev/null; then
    for page in "$prefix"/share/man/man1/*.1.gz; do
        warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "manual page $page: $warnings"
    done
fi

# First start of a new user: no settings, no data folder, the executable's folder
# writable (the test may run as root) but an installed copy's.
home=$work/home
mkdir -p "$home"
env -i PATH="$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    timeout 5 "$prefix/bin/vrxlink" >"$work/run.log" 2>&1
status=$?
[ "$status" -eq 124 ] || { cat "$work/run.log"; fail "vrxlink ended by itself (status $status)"; }
[ -d "$home/.local/share/vrxlink" ] || fail "no program folder in the user's data folder"
[ -d "$home/.local/share/vrxlink/JOBS" ] || fail "no data folder made in the program folder"
extra=$(ls "$prefix/bin" | grep -v -x -e vrxlink -e vrxlink-cli -e vrxlink-sim)
[ -z "$extra" ] || fail "files written beside the executable: $extra"
grep -i -e "error" -e "cannot" -e "unable" "$work/run.log" && fail "messages at start"

grep -qi "^\[Help\]" "$home/.local/share/vrxlink/VRXLink.INI" 2>/dev/null &&
    fail "the first start pinned help files in the settings"

# Help on a system that leaves share/doc out, through a stand-in opener on PATH.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null
then
    rm -rf "$prefix/share/doc"
    opener=$work/opener
    mkdir -p "$opener"
    printf '#!/bin/sh\nprintf "%%s" "$1" > "%s"\n' "$work/opened" >"$opener/xdg-open"
    chmod +x "$opener/xdg-open"
    env -i PATH="$opener:$PATH" HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$1" & program=$!
        window=$(timeout 20 xdotool search --sync --onlyvisible --name "VRX Link" | head -n 1)
        xprop -id "$window" WM_CLASS _NET_WM_ICON > "$3" 2>&1
        xdotool windowfocus --sync "$window" && xdotool key --clearmodifiers ctrl+h
        for _ in $(seq 100); do [ -s "$2" ] && break; sleep 0.1; done
        kill "$program"' help "$prefix/bin/vrxlink" "$work/opened" "$work/window" \
        >>"$work/help.log" 2>&1
    expected="file://$(realpath "$prefix/share/vrxlink/guide/en/index.html")"
    opened=$(cat "$work/opened" 2>/dev/null)
    [ "$opened" = "$expected" ] ||
        { cat "$work/help.log"; fail "Help opened '$opened', not $expected"; }
    # The window carries the program's icon, and the class the desktop entry names, so that
    # a window manager shows the entry's icon and name for it.
    class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$app.desktop")
    grep -q "^WM_CLASS(STRING) = \"$class\"" "$work/window" ||
        { cat "$work/window"; fail "window class is not the desktop entry's '$class'"; }
    grep -q "^_NET_WM_ICON(CARDINAL) = " "$work/window" ||
        { cat "$work/window"; fail "the window carries no icon"; }
else
    echo "SKIP: Help without share/doc needs xvfb-run, xdotool and xprop"
fi

[ "$failures" -eq 0 ] && echo "install test passed"
exit "$failures"
