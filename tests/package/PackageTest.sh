#!/usr/bin/env bash
# Makes the Debian package from the build folder given as $1, as scripts/package does, into a
# scratch folder, and checks it as Debian would: lintian must report no error and no warning,
# and the package must hold one documentation folder with its copyright and change log, the
# guide where the program looks for it, compressed manual pages and stripped programs.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/vrxlink_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no package made"; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for f in /usr/share/doc/vrxlink/copyright /usr/share/doc/vrxlink/changelog.Debian.gz \
    /usr/share/vrxlink/guide/en/index.html /usr/share/vrxlink/guide/es/index.html \
    /usr/share/man/man1/vrxlink.1.gz /usr/share/man/man1/vrxlink-cli.1.gz \
    /usr/share/man/man1/vrxlink-sim.1.gz /usr/bin/vrxlink \
    /usr/share/bash-completion/completions/vrxlink-cli; do
    grep -q -x -F "$f" <<<"$contents" || fail "the package lacks $f"
done
docs=$(grep -E '^/usr/share/doc/[^/]+/?$' <<<"$contents" | sed 's|/$||' | sort -u)
[ "$docs" = /usr/share/doc/vrxlink ] || fail "documentation folders: $docs"
grep -q "README" <<<"$contents" && fail "the developers' README is in the package"
dpkg-deb --field "$deb" Recommends | grep -q xdg-utils || fail "xdg-utils not recommended"

dpkg-deb --extract "$deb" "$work/root"
for f in vrxlink vrxlink-cli vrxlink-sim; do
    readelf -S "$work/root/usr/bin/$f" | grep -q -e '\.symtab' -e '\.debug_info' &&
        fail "usr/bin/$f is not stripped"
done

if command -v lintian >/dev/null; then
    # Root may run it here: the package is only read.
    lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log"; fail "lintian"; }
    cat "$work/lintian.log"
else
    echo "SKIP: lintian not installed"
fi

[ "$failures" -eq 0 ] && echo "package test passed"
exit "$failures"
