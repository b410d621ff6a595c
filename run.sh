#!/usr/bin/env bash
# Sets up, builds and starts the till on its embedded default: demo base folder in
# demo/ (embedded Firebird database, demo data, demonstration printer).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
bash scripts/build.sh VorpaneECF CriaBanco BEMAFI32 Daruma32 SWECF Dll1efc3 Dll2efc3 ecfsim CONVECF ECF32M DLLG2 elgin P05 PCSCALE BEMADP32 SCSWEDA InterfaceEpson EpsonFiscalProtocol tefsim bombasim TC32_CLI TC32_PIN CliSiTef32I farmpopsim cdlsim retaguardasim
bash scripts/demo-home.sh demo
export VORPANE_HOME="$PWD/demo"
if [ "$(id -u)" -ne 0 ]; then
  export FIREBIRD_LOCK="$VORPANE_HOME/.firebird-lock"
  mkdir -p "$FIREBIRD_LOCK"
fi
exec build/bin/VorpaneECF
