#!/usr/bin/env bash
# Card sales on a demo base folder through the TEF-manager stand-in:
#   demo-tef.sh FOLDER
# Switches the folder's settings to the first file-exchange TEF manager ([TEF] TIPOTEF 1,
# USAGERENCDIAL S), whose request and response folders are C:\TEF_DIAL\REQ and RESP, that
# is FOLDER/drives/c/TEF_DIAL/, and then serves them as the manager does, approving every
# transaction, until it is stopped (Ctrl+C). Start it before the till: the till asks the
# manager whether it is active when it starts and before each transaction.
set -euo pipefail
home=${1:?usage: demo-tef.sh FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
ini="$home/VorpaneECF.Ini"
if [ ! -f "$ini" ]; then
  echo "demo-tef.sh: $ini is missing; prepare the folder first (./run.sh or scripts/demo-home.sh)" >&2
  exit 1
fi
tefsim=${TEFSIM:-$root/build/bin/tefsim}
if [ ! -x "$tefsim" ]; then
  echo "demo-tef.sh: $tefsim is missing; build it first (scripts/build.sh tefsim)" >&2
  exit 1
fi
python3 "$root/scripts/demo-ini.py" "$ini" TEF.TIPOTEF=1 TEF.USAGERENCDIAL=S
manager="$home/drives/c/TEF_DIAL"
mkdir -p "$manager/REQ" "$manager/RESP"
# No scenario file: every transaction is approved. The record lists the requests taken.
echo "demo-tef.sh: the TEF manager serves $manager (requests taken: $manager/registro.txt); Ctrl+C stops it"
exec "$tefsim" "$manager" /dev/null "$manager/registro.txt"
