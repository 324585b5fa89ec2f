#!/usr/bin/env bash
# Runs scripts/install-deps against stand-ins for dpkg-query, id, sudo and apt-get on a PATH of
# their own, so its decisions (nothing to do, root, sudo, no sudo, a failing install) are checked
# without touching the machine's packages.
# Usage: install-deps-tests.sh <repository root>
set -uo pipefail

root=${1:?repository root}
script=$root/scripts/install-deps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL [$case_name]: $*"
    echo "--- stdout+stderr:"
    cat "$work/out"
    failures=$((failures + 1))
}

# The real tools the script needs, linked into a folder that holds nothing else.
make_path() {
    rm -rf "$work/bin" "$work/calls" "$work/deps.log"
    mkdir -p "$work/bin"
    for tool in bash env grep mkdir dirname date tail cat pwd printf; do
        local found
        found=$(command -v "$tool") || continue
        [ "$found" = "$tool" ] && continue  # a shell builtin with no program behind it
        ln -s "$found" "$work/bin/$tool"
    done
    # Installed unless named in FAKE_MISSING.
    cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
for p in $FAKE_MISSING; do [ "$p" = "${!#}" ] && exit 1; done
printf 'install ok installed'
EOF
    cat >"$work/bin/id" <<'EOF'
#!/bin/bash
echo "$FAKE_UID"
EOF
    cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $* DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset}" >>"$FAKE_CALLS"
echo "Reading package lists... Done"
echo "Setting up something (1.0) ..."
[ "${FAKE_APT_FAILS:-}" = 1 ] && { echo "E: Unable to locate package"; exit 100; }
exit 0
EOF
    chmod +x "$work/bin/dpkg-query" "$work/bin/id" "$work/bin/apt-get"
}

# Like the real one: a fresh environment (so DEBIAN_FRONTEND does not cross unless passed on
# the command line), and -n fails when a password would be needed.
add_sudo() {
    cat >"$work/bin/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$FAKE_CALLS"
if [ "$1" = -n ]; then
    [ "${FAKE_SUDO_NEEDS_PASSWORD:-}" = 1 ] && { echo "sudo: a password is required"; exit 1; }
    shift
fi
exec env -i PATH="$PATH" FAKE_CALLS="$FAKE_CALLS" FAKE_APT_FAILS="${FAKE_APT_FAILS:-}" "$@"
EOF
    chmod +x "$work/bin/sudo"
}

run() {
    env -i PATH="$work/bin" FAKE_CALLS="$work/calls" WOBBLE_DEPS_LOG="$work/deps.log" "$@" \
        "$work/bin/bash" "$script" </dev/null >"$work/out" 2>&1
    status=$?
    touch "$work/calls"
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit $status, expected $1"; }
expect_output() { grep -qE -- "$1" "$work/out" || fail "no output matching: $1"; }
expect_no_output() { ! grep -qE -- "$1" "$work/out" || fail "output matches: $1"; }
expect_call() { grep -qE -- "$1" "$work/calls" || fail "no call matching: $1 (calls: $(cat "$work/calls"))"; }
expect_no_apt() { ! grep -q "^apt-get" "$work/calls" || fail "apt-get ran: $(cat "$work/calls")"; }

case_name="nothing missing"
make_path
add_sudo
run FAKE_MISSING="" FAKE_UID=1000
expect_status 0
[ -s "$work/out" ] && fail "printed something"
expect_no_apt

case_name="not root, no sudo"
make_path
run FAKE_MISSING="libglm-dev sox" FAKE_UID=1000
expect_status 1
expect_output "missing Debian packages: libglm-dev sox"
expect_output "su -c 'apt-get update && apt-get install -y --no-install-recommends libglm-dev sox'"
expect_no_output "command not found"
expect_no_apt

case_name="not root, with sudo"
make_path
add_sudo
run FAKE_MISSING="libglm-dev" FAKE_UID=1000
expect_status 0
expect_call "^sudo -n env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install"
expect_call "^apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends libglm-dev DEBIAN_FRONTEND=noninteractive"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "more than one line on screen"
expect_output "installing 1 missing packages \(libglm-dev\), log in .*deps.log ... done"
expect_no_output "Reading package lists"
grep -q "Setting up something" "$work/deps.log" || fail "the apt output is not in the log"

case_name="sudo needs a password that nobody can type"
make_path
add_sudo
run FAKE_MISSING="libglm-dev" FAKE_UID=1000 FAKE_SUDO_NEEDS_PASSWORD=1
expect_status 1
expect_output "su -c 'apt-get update && apt-get install -y --no-install-recommends libglm-dev'"
expect_no_apt

case_name="root"
make_path
run FAKE_MISSING="cmake" FAKE_UID=0
expect_status 0
expect_call "^apt-get -o DPkg::Lock::Timeout=900 update -q DEBIAN_FRONTEND=noninteractive"
expect_call "^apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends cmake DEBIAN_FRONTEND=noninteractive"

case_name="apt-get fails"
make_path
run FAKE_MISSING="cmake" FAKE_UID=0 FAKE_APT_FAILS=1
expect_status 1
expect_output "failed"
expect_output "E: Unable to locate package"

case_name="no dpkg-query"
make_path
rm "$work/bin/dpkg-query"
run FAKE_UID=1000
expect_status 0
expect_output "not a Debian system"
expect_no_apt

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install-deps: all cases pass"
