#!/usr/bin/env bash
# Installs the Debian packages the till, its build and its tests need (only what is missing).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config python3 openssl
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-5compat-dev libgl-dev
  libssl-dev libsimpleini-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libdbd-xbase-perl
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libcups2-dev clang-format qt6-translations-l10n
  libxcb1-dev xvfb openbox xdotool
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
# The server package asks for a SYSDBA password and whether to start a service: answer
# both here. The tests start their own private server; the package's service stays off.
"${sudo_cmd[@]}" debconf-set-selections <<'SEL'
firebird3.0-server shared/firebird/enabled boolean false
firebird3.0-server shared/firebird/sysdba_password/first_install password
SEL
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
