#!/usr/bin/env bash
# The outside programs of the pharmacy's services on a demo base folder switched on with
# "demo-home.sh FOLDER --servicos":
#   demo-servicos.sh FOLDER [aceita | recusa | cala]
# Runs, until it is stopped (Ctrl+C), the stand-in for the Farmácia Popular program
# (farmpopsim) on the folder's exchange folders C:\FP\ENVIO and C:\FP\RECEBE, authorising
# every medicine asked, the Ministry paying 90 % of it, and the stand-in for the credit
# bureau (cdlsim) on 127.0.0.1:7100, the address the switch stores, answering every
# consultation as the mode says: aceita (the default) the issuer without restrictions,
# recusa two SPC records and a CCF cheque and the cheque refused, cala never a reply.
# Start it before the till (which warns at its start when the programme's program is not
# ready); start it again with another mode whenever you like, the till running or not.
set -euo pipefail
home=${1:?usage: demo-servicos.sh FOLDER [aceita | recusa | cala]}
modo=${2:-aceita}
case "$modo" in
  aceita | recusa | cala) ;;
  *) echo "usage: demo-servicos.sh FOLDER [aceita | recusa | cala]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
if ! grep -qi '^CAMINHO_AUT_PRE_VENDA=' "$home/VorpaneECF.Ini" 2>/dev/null; then
  echo "demo-servicos.sh: $home is not switched on; run \"bash scripts/demo-home.sh $home --servicos\" first, with the till stopped" >&2
  exit 1
fi
farmpopsim=${FARMPOPSIM:-$root/build/bin/farmpopsim}
cdlsim=${CDLSIM:-$root/build/bin/cdlsim}
for program in "$farmpopsim" "$cdlsim"; do
  if [ ! -x "$program" ]; then
    echo "demo-servicos.sh: $program is missing; build it first (scripts/build.sh farmpopsim cdlsim)" >&2
    exit 1
  fi
done
fp="$home/drives/c/FP"
pronto="$home/drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/ssfarmaciapopular"
pids=()
stop() {
  trap - INT TERM EXIT
  if [ ${#pids[@]} -gt 0 ]; then
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
  fi
}
trap stop INT TERM EXIT
"$farmpopsim" "$fp/ENVIO" "$fp/RECEBE" "$pronto" "$fp/farmpopsim.txt" &
pids+=($!)
"$cdlsim" 7100 "$modo" "$home/cdlsim.txt" &
pids+=($!)
echo "demo-servicos.sh: Farmácia Popular serves $fp (requests taken: $fp/farmpopsim.txt);" \
  "the bureau answers \"$modo\" on 127.0.0.1:7100 (requests: $home/cdlsim.txt); Ctrl+C stops both"
# Either program ending ends the other: a demo with half its services is no demo.
wait -n "${pids[@]}"
