#!/usr/bin/env bash
# Installs the build into a temporary root under /usr, as the Debian package does, and checks
# what a user gets there: both programs run from the installed tree, the desktop entry and the
# software centre's description pass their validators, and both manual pages render without a
# warning and name every option their program takes.
# Arguments: the build folder and the start values' JSON that fillmap-table must print.
set -euo pipefail
build=$1
start_values=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

fail() {
  echo "installed tree: $*" >&2
  exit 1
}

id=org.fillmap.fillmap
for file in bin/fillmap bin/fillmap-table share/man/man1/fillmap.1 share/man/man1/fillmap-table.1 \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/fillmap.svg share/mime/packages/$id.xml; do
  [[ -f $usr/$file ]] || fail "$file is not installed"
done

export LC_ALL=C
"$usr/bin/fillmap-table" --format json | cmp - "$start_values" ||
  fail "the installed fillmap-table does not print the start values"

# Neither program needs a display to answer --version and --help.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
version=$("$usr/bin/fillmap-table" --version)
version=${version#fillmap-table }
[[ $("$usr/bin/fillmap" --version) == "fillmap $version" ]] || fail "fillmap --version differs"
newest_release=$(grep -o -m1 '<release version="[^"]*"' "$usr/share/metainfo/$id.metainfo.xml")
[[ $newest_release == "<release version=\"$version\"" ]] ||
  fail "the newest release in the metainfo is not $version"
[[ $("$usr/bin/fillmap" --help) == *"--platform <"* ]] || fail "fillmap --help lists no Qt options"
status=0
"$usr/bin/fillmap" --no-such-option 2>/dev/null || status=$?
[[ $status -eq 64 ]] || fail "fillmap takes an unknown option with status $status"

report=$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)
[[ -z $report ]] || fail "the desktop entry does not validate: $report"
update-mime-database "$usr/share/mime" >/dev/null 2>&1 || fail "the tank file type does not register"
grep -q '^application/x-fillmap-tank:\*\.fillmap$' "$usr/share/mime/globs" ||
  fail "the tank file type does not claim *.fillmap"
report=$(appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "the metainfo does not validate: $report"

for program in fillmap fillmap-table; do
  page=$usr/share/man/man1/$program.1
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$program.1 renders with warnings: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for option in $("$usr/bin/$program" --help | grep -oE -- '--[a-z0-9-]+' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$program.1 does not describe $option"
  done
done
