#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the files a distribution installs, one kind per ctest entry:
#   check.sh desktop-entry FILE.desktop
#   check.sh metainfo FILE.metainfo.xml
#   check.sh man-pages MANDIR BINDIR         render without warnings, name what --help names
#   check.sh completion DIR BINDIR            the bash completion of the three programs answers
#   check.sh install-tree BUILDDIR LIST VERSION APP_ID
#   check.sh package FILE.deb LIST                the .deb holds the list under /usr, and its
#                                                 dependencies name what the programs link
#   check.sh debian DEBIAN_DIR VERSION            the changelog carries the project's version
#   check.sh manual-lines PAGE.html...            no line a packager's tools take for generated
set -uo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
need() {
  command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed (scripts/install-deps installs it)" >&2; exit 1; }
}

# The long options a text names, one a line; "--option" is the help's name for any option.
long_options() {
  grep -oE -- '--[a-z][a-z0-9-]*' | grep -vx -- '--option' | sort -u
}
# The roff source without comments and with \- turned into -.
roff_text() {
  grep -v '^\.\\"' "$1" | sed 's/\\-/-/g'
}
# The SYNOPSIS and OPTIONS sections (the rest may name other programs' options).
roff_options() {
  roff_text "$1" | awk '/^\.SH/ { keep = ($2 == "SYNOPSIS" || $2 == "OPTIONS") } keep'
}
compare() { # what, names from --help, names from the man page
  local missing extra
  missing=$(comm -23 <(printf '%s\n' "$2") <(printf '%s\n' "$3") | tr '\n' ' ')
  extra=$(comm -13 <(printf '%s\n' "$2") <(printf '%s\n' "$3") | tr '\n' ' ')
  [ -z "${missing// /}" ] || fail "$1: named by --help but not in the man page: $missing"
  [ -z "${extra// /}" ] || fail "$1: in the man page but not named by --help: $extra"
}

check_man_pages() {
  local mandir=$1 bindir=$2 page warnings
  need man
  for page in zr518 zr518-cli zr518-radio-sim; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$mandir/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1 renders with warnings: $warnings"
    [ -n "$(MANWIDTH=80 man -E UTF-8 -l "$mandir/$page.1" 2>/dev/null)" ] || fail "$page.1 renders empty"
  done

  compare "zr518.1" "$("$bindir/zr518" --help | long_options)" \
    "$(roff_options "$mandir/zr518.1" | long_options)"
  compare "zr518-radio-sim.1" "$("$bindir/zr518-radio-sim" --help | long_options)" \
    "$(roff_options "$mandir/zr518-radio-sim.1" | long_options)"

  # zr518-cli: the commands, each command's synopsis, and every option anywhere.
  local cli=$bindir/zr518-cli help commands man_commands command all_help
  help=$("$cli" --help)
  # A command of a group is two words ("deviation read"); the others' second word is an option
  # or an upper-case operand.
  commands=$(sed -n 's/^  zr518-cli \([a-z][a-z0-9-]*\( [a-z][a-z0-9-]*\)\{0,1\}\).*/\1/p' <<<"$help" | sort)
  # A command entry of the COMMANDS section: ".TP" and then its synopsis starting in bold.
  local entries
  entries=$(roff_text "$mandir/zr518-cli.1" | sed -n '/^\.SH COMMANDS/,/^\.SH /p' |
    awk 'after_tp { print; after_tp = 0 } /^\.TP/ { after_tp = 1 }')
  man_commands=$(sed -n 's/^\\fB\([a-z][a-z0-9-]*\( [a-z][a-z0-9-]*\)\{0,1\}\).*/\1/p' <<<"$entries" | sort)
  compare "zr518-cli.1 commands" "$commands" "$man_commands"
  all_help=$help
  while read -r command; do
    local synopsis man_synopsis
    # shellcheck disable=SC2086
    synopsis=$("$cli" $command --help)
    all_help+=$'\n'$synopsis
    man_synopsis=$(grep -E "^\\\\fB$command( |\\\\fR)" <<<"$entries")
    compare "zr518-cli.1 entry of $command" "$(head -n 1 <<<"$synopsis" | long_options)" \
      "$(long_options <<<"$man_synopsis")"
  done <<<"$commands"
  compare "zr518-cli.1" "$(long_options <<<"$all_help")" \
    "$(roff_options "$mandir/zr518-cli.1" | long_options)"
}

check_completion() {
  local completions=$1 bindir=$2
  local library=/usr/share/bash-completion/bash_completion
  [ -f "$library" ] || { echo "FAIL: bash-completion is not installed (scripts/install-deps installs it)" >&2; exit 1; }
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  local files=$work/files
  mkdir -p "$files/folder" && touch "$files/radio.dat" "$files/list.csv" "$files/notes.txt"
  # A system with a USB cable, an on-board port with a UART and one without, a virtual console
  # and a simulator's pseudo-terminal (ZR518_COMPLETION_ROOT stands for /).
  local root=$work/root tty
  mkdir -p "$root/dev/serial/by-id" "$root/dev/pts"
  for tty in ttyUSB0 ttyS0 ttyS1 tty1; do
    mkdir -p "$root/sys/class/tty/$tty"
    touch "$root/dev/$tty"
  done
  mkdir "$root/sys/class/tty/ttyUSB0/device" "$root/sys/class/tty/ttyS0/device" \
    "$root/sys/class/tty/ttyS1/device"
  echo 4 >"$root/sys/class/tty/ttyS0/type"
  echo 0 >"$root/sys/class/tty/ttyS1/type"
  touch "$root/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0" "$root/dev/pts/7"
  local ports='/dev/pts/7 /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0 /dev/ttyS0 /dev/ttyUSB0 sim:'
  # The fault kinds are the words of the simulator's help that it takes as one.
  local sim=$bindir/zr518-radio-sim word kinds=()
  for word in $("$sim" --help | grep -oE '[a-z][a-z-]*[a-z]' | sort -u); do
    "$sim" --fault "$word" --version >/dev/null 2>&1 && kinds+=("$word")
  done
  [ ${#kinds[@]} -gt 5 ] || fail "the simulator's help names only these fault kinds: ${kinds[*]}"
  # Each case: the command line typed so far, then the offers expected (sorted, one space apart).
  local cases
  cases=$(cat <<CASES
zr518-cli |$(printf '%s\n' $("$bindir/zr518-cli" --help | sed -n 's/^  zr518-cli \([a-z][a-z0-9-]*\).*/\1/p') | sort -u | tr '\n' ' ')
zr518-cli ex|export-csv
zr518-cli -|--help --version
zr518-cli read --|--output --port --retries --turnaround-ms
zr518-cli read --port s|sim:
zr518-cli read --port |$ports
zr518-cli read -p |$ports
zr518-cli write -p /dev/ttyU|/dev/ttyUSB0
zr518-cli new --band |0 1 2 3 4
zr518-cli read --output |folder radio.dat
zr518-cli read -o |folder radio.dat
zr518-cli export-csv radio.dat --output |folder list.csv
zr518-cli export-csv radio.dat --output=|folder list.csv
zr518-cli export-csv radio.dat -o |folder list.csv
zr518-cli import-csv |folder list.csv radio.dat
zr518-cli import-csv radio.dat list.csv -o |folder radio.dat
zr518-cli info |folder radio.dat
zr518-cli read --retries |
zr518-cli deviation |read show write
zr518-cli deviation w|write
zr518-cli deviation read --|--accept-model --port --retries --turnaround-ms
zr518-cli deviation write --port s|sim:
zr518-cli deviation write -p |$ports
zr518-cli deviation show |folder radio.dat
zr518 |folder radio.dat
zr518 -|$("$bindir/zr518" --help | long_options | tr '\n' ' ')
zr518-radio-sim -|$("$sim" --help | long_options | tr '\n' ' ')
zr518-radio-sim --b|--band --baud
zr518-radio-sim --image |folder radio.dat
zr518-radio-sim --save |folder radio.dat
zr518-radio-sim --record |folder list.csv notes.txt radio.dat
zr518-radio-sim --band |0 1 2 3 4
zr518-radio-sim --ident |
zr518-radio-sim --fault |$(printf '%s\n' "${kinds[@]}" | sort | tr '\n' ' ')
zr518-radio-sim --fault wrong-|wrong-address wrong-header wrong-ident wrong-length
zr518-radio-sim --fault flip@|
zr518-radio-sim --fault flip@3*|
CASES
)
  # One shell for all cases (loading bash-completion takes a while); it prints what each typed
  # line offers, split into words as bash does (=, : and @ break words too).
  local results
  results=$(cd "$files" && PATH=$bindir:$PATH ZR518_COMPLETION_ROOT=$root bash -c '
    source "$1"
    for script in "$2"/*.bash; do source "$script"; done
    while IFS="|" read -r typed expected; do
      COMP_LINE=$typed
      COMP_POINT=${#COMP_LINE}
      read -r -a COMP_WORDS <<<"$(sed "s/[=:@]/ & /g" <<<"$COMP_LINE")"
      [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMPREPLY=()
      function=$(complete -p "${COMP_WORDS[0]}" | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
      "$function"
      got=$(printf "%s\n" "${COMPREPLY[@]}" | sed "/^$/d" | sort | tr "\n" " ")
      printf "%s|%s|%s\n" "$typed" "${expected% }" "${got% }"
    done' check "$library" "$completions" <<<"$cases")
  local typed expected got
  while IFS='|' read -r typed expected got; do
    [ "$got" = "$expected" ] || fail "completion of '$typed': expected '$expected', got '$got'"
  done <<<"$results"
  [ "$(wc -l <<<"$results")" -eq "$(wc -l <<<"$cases")" ] || fail "the completion harness stopped early"
}

check_install_tree() {
  local build=$1 list=$2 version=$3 app_id=$4
  local root
  root=$(mktemp -d)
  trap 'rm -rf "$root"' RETURN
  cmake --install "$build" --prefix "$root" >/dev/null || { fail "cmake --install failed"; return; }
  local expected installed
  expected=$(grep -v -e '^#' -e '^$' -e '^deb ' "$list" | sort)
  installed=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
  local missing extra
  missing=$(comm -23 <(echo "$expected") <(echo "$installed") | tr '\n' ' ')
  extra=$(comm -13 <(echo "$expected") <(echo "$installed") | tr '\n' ' ')
  [ -z "${missing// /}" ] || fail "not installed: $missing"
  [ -z "${extra// /}" ] || fail "installed but not listed in $(basename "$list"): $extra"

  local program
  for program in zr518 zr518-cli zr518-radio-sim; do
    [ -x "$root/bin/$program" ] || continue
    if readelf -d "$root/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
      fail "$program carries an RPATH"
    fi
    local answer
    answer=$(QT_QPA_PLATFORM=offscreen "$root/bin/$program" --version 2>/dev/null)
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"
  done

  local png size
  for png in "$root"/share/icons/hicolor/*/apps/"$app_id".png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the SVG icon is no SVG"
  grep -qx "Icon=$app_id" "$root/share/applications/$app_id.desktop" || fail "the desktop entry names another icon"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
    "$root/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo names another desktop entry"
}

check_package() {
  local deb=$1 list=$2
  need dpkg-deb
  local expected packed
  expected=$(grep -v -e '^#' -e '^$' "$list" | sed 's/^deb //' | sort)
  # Regular files and links only, without the leading ./usr/ (or ./ for /lib).
  packed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v | awk '$1 ~ /^[-l]/ { print $6 }' |
    sed -e 's|^\./usr/||' -e 's|^\./||' | sort)
  local missing extra
  missing=$(comm -23 <(echo "$expected") <(echo "$packed") | tr '\n' ' ')
  extra=$(comm -13 <(echo "$expected") <(echo "$packed") | tr '\n' ' ')
  [ -z "${missing// /}" ] || fail "not in the package: $missing"
  [ -z "${extra// /}" ] || fail "in the package but not listed in $(basename "$list"): $extra"

  local depends dependency
  depends=$(dpkg-deb -f "$deb" Depends)
  for dependency in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 \
    qt6-qpa-plugins; do
    [[ ", $depends," == *", $dependency "* || ", $depends," == *", $dependency,"* ]] ||
      fail "the package does not depend on $dependency (Depends: $depends)"
  done
  local script
  for script in postinst postrm; do
    dpkg-deb -I "$deb" "$script" 2>/dev/null | grep -q 'udevadm control --reload-rules' ||
      fail "the package's $script does not reload the udev rules"
  done
}

# Lines of a manual stay below 512 bytes: lintian takes a web page with longer lines for a
# generated one whose source is missing (a line may break inside a tag, "<b\n>", where a break
# between two Chinese characters would show as a blank).
check_manual_lines() {
  local page long
  for page in "$@"; do
    long=$(LC_ALL=C awk 'length($0) > 512 { printf "%d ", NR }' "$page")
    [ -z "$long" ] || fail "$page: lines over 512 bytes: $long"
  done
}

# The source package's version is the project's one version, and its maintainer scripts parse.
check_debian() {
  local debian=$1 version=$2
  need dpkg-parsechangelog
  local changelog
  changelog=$(dpkg-parsechangelog -l "$debian/changelog" -S Version)
  [ "$changelog" = "$version" ] ||
    fail "debian/changelog is at $changelog, the project at $version (add a changelog entry)"
  local script
  for script in "$debian"/*.postinst "$debian"/*.postrm; do
    sh -n "$script" || fail "$script does not parse"
    grep -q '^#DEBHELPER#$' "$script" || fail "$script lacks the #DEBHELPER# line"
  done
}

kind=$1
shift
case $kind in
  desktop-entry)
    need desktop-file-validate
    # Hints count as findings: a category the validator suggests is one the menu wants.
    findings=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate $1"
    [ -z "$findings" ] || fail "desktop-file-validate $1: $findings"
    ;;
  metainfo)
    need appstreamcli
    appstreamcli validate --no-net --pedantic "$1" || fail "appstreamcli validate $1"
    ;;
  man-pages) check_man_pages "$@" ;;
  completion) check_completion "$@" ;;
  install-tree) check_install_tree "$@" ;;
  package) check_package "$@" ;;
  debian) check_debian "$@" ;;
  manual-lines) check_manual_lines "$@" ;;
  *)
    echo "check.sh: unknown check $kind" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ]
