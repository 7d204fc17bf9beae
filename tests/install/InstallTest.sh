#!/usr/bin/env bash
# Installs the build folder given as $1 into a temporary prefix and checks:
# - the programs, desktop entry, icon, metadata and manual pages are where menus and `man`
#   look for them, and the validators that are present accept them;
# - the installed program starts for a user with nothing prepared, makes its program folder
#   in the user's data folder, and writes nothing beside its executable.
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
    share/metainfo/$app.metainfo.xml share/man/man1/vrxlink.1 share/man/man1/vrxlink-cli.1 \
    share/man/man1/vrxlink-sim.1; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
for f in vrxlink vrxlink-cli vrxlink-sim; do
    [ -x "$prefix/bin/$f" ] || fail "bin/$f is not executable"
done
grep -q "@PROJECT_VERSION@" "$prefix"/share/man/man1/*.1 "$prefix/share/metainfo/$app.metainfo.xml" &&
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
    for page in "$prefix"/share/man/man1/*.1; do
        warnings=$(groff -man -ww -z "$page" 2>&1)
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

[ "$failures" -eq 0 ] && echo "install test passed"
exit "$failures"
