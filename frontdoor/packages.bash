# frontdoor/packages.bash: the Debian packages each command of the clone
# needs, each list written once, and the one package installer of the clone's
# scripts (./osdemo, fuzz/run, web/build, .ci/fresh-root). Each defines say,
# its own one-line message on standard error, before sourcing this.
# shellcheck disable=SC2034 # the lists are read by the scripts that source this

# A program run: the program and the layer it links. Nothing of the tests.
program_packages=(cmake ninja-build g++ libpng-dev)
# The diagrams' window; without it they draw into PNG files only.
window_packages=(libsdl2-dev)
# Each tool beside the programs' packages.
declare -A tool_packages=(
  [explain]="nlohmann-json3-dev"
  [compare]="libcli11-dev nlohmann-json3-dev"
  [practice]="libcli11-dev nlohmann-json3-dev"
  [cases]="libcli11-dev nlohmann-json3-dev"
  [grade]="libcli11-dev nlohmann-json3-dev bubblewrap"
)
# The tests beside everything they build and drive.
test_packages=(libgtest-dev libgmock-dev pkg-config python3-pytest python3-pexpect python3-pyte python3-yaml
               xvfb xauth xdotool imagemagick x11-apps mandoc lintian dpkg-dev fakeroot
               man-db bash-completion shellcheck clang-format time git)
# The browser edition (web/build), and what its tests drive it with.
page_packages=(emscripten nodejs cmake ninja-build)
page_test_packages=(chromium npm)
# The fuzzers (fuzz/run).
fuzz_packages=(cmake ninja-build clang-14 libfuzzer-14-dev libclang-rt-14-dev afl++ libpng-dev)
# The fresh Debian root of .ci/fresh-root, made on the machine CI runs on.
fresh_root_packages=(debootstrap git)

# The packages of the page, its tests' too with --test-tools; Node.js and npm
# from elsewhere count as present.
page_packages_wanted() {
  local package
  for package in "${page_packages[@]}" ${1:+"${page_test_packages[@]}"}; do
    [ "$package" = nodejs ] && command -v node >/dev/null && continue
    [ "$package" = npm ] && command -v npm >/dev/null && continue
    echo "$package"
  done
}

# Every package of ./osdemo test: the programs, their window, every tool,
# the tests and the page with its tests.
all_test_packages() {
  {
    printf '%s\n' "${program_packages[@]}" "${window_packages[@]}" "${test_packages[@]}"
    printf '%s\n' "${tool_packages[@]}" | tr ' ' '\n'
    page_packages_wanted --test-tools
  } | awk '!seen[$0]++'
}

# A package counts as installed from its unpacking on, so one whose triggers are
# still pending (while another package is being installed) is not fetched again.
installed_states='ok \(installed\|triggers-pending\|triggers-awaited\|half-configured\|unpacked\)'

is_installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q "^install $installed_states$"
}

# Prints those of the named packages that are not installed (one dpkg-query for all).
missing_of() {
  local installed
  # dpkg-query fails when it has never heard of one of them; what it prints still counts.
  installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "$@" 2>/dev/null || true; } |
    sed -n "s/:install $installed_states\$//p" | tr '\n' ' ')"
  local package
  for package in "$@"; do
    [[ $installed == *" $package "* ]] || echo "$package"
  done
}

has_package_lists() { compgen -G '/var/lib/apt/lists/*Packages*' >/dev/null; }

# How a user runs a line as root: with sudo where it is installed, otherwise
# as root itself.
root_prefix() { command -v sudo >/dev/null && printf 'sudo '; return 0; }
as_root() { command -v sudo >/dev/null || printf ' as root'; return 0; }

# apt-get that waits up to ten minutes while another apt or dpkg is at work, as
# the daily updates are on a fresh machine. DPkg::Lock::Timeout waits for dpkg's
# own lock only; the package lists' and the downloads' locks are retried here.
apt_get() {
  local output tries=120
  while true; do
    output=$(apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1) && { echo "$output"; return 0; }
    echo "$output"
    [[ $output == *"Could not get lock"* ]] && ((--tries > 0)) || return 1
    sleep 5
  done
}

# Installs those of the named packages that are missing: as root, quietly,
# upgrading nothing else, the log in "$1"; otherwise prints the apt-get line
# and ends the script with status 1.
install_missing() {
  local log=$1
  shift
  command -v dpkg-query >/dev/null || return 0
  local missing
  mapfile -t missing < <(missing_of "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    local prefix
    prefix=$(root_prefix)
    say "missing packages; install them$(as_root) with:"
    # A machine that never fetched the package lists (a container's image) fetches them first.
    if has_package_lists; then
      echo "  $prefix$line" >&2
    else
      echo "  ${prefix}apt-get update && $prefix$line" >&2
    fi
    exit 1
  fi
  mkdir -p "$(dirname "$log")"
  say "installing ${missing[*]} (log in $log)"
  export DEBIAN_FRONTEND=noninteractive
  # The package lists are fetched only when there are none or they are stale.
  local install=(install -y --no-install-recommends "${missing[@]}")
  {
    has_package_lists || apt_get update
    apt_get "${install[@]}" || { apt_get update && apt_get "${install[@]}"; }
  } </dev/null >"$log" 2>&1 || { say "$line failed; the end of $log:"; tail -n 15 "$log" >&2; exit 1; }
}
