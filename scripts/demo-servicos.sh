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
# ready). To change the mode, stop it (Ctrl+C) and start it again with another, the till
# running or not: one started while another serves says so and starts nothing, since the
# bureau's port is taken and the first would go on answering the old word.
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
# The one serving this folder, if any: its process and its word.
ativo="$home/demo-servicos.pid"
if [ -f "$ativo" ]; then
  read -r pid_ativo modo_ativo <"$ativo" || true
  if [ -n "${pid_ativo:-}" ] && kill -0 "$pid_ativo" 2>/dev/null \
    && tr '\0' ' ' <"/proc/$pid_ativo/cmdline" 2>/dev/null | grep -q 'demo-servicos\.sh'; then
    echo "demo-servicos.sh: já há um demo-servicos.sh servindo $home (processo $pid_ativo, o CDL responde \"$modo_ativo\"); nada foi iniciado." >&2
    echo "demo-servicos.sh: pare-o antes (Ctrl+C no terminal dele, ou: kill $pid_ativo) e inicie este de novo." >&2
    exit 1
  fi
fi
if ! python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", 7100))
except OSError:
    sys.exit(1)' 2>/dev/null; then
  echo "demo-servicos.sh: a porta 7100 de 127.0.0.1 já está em uso, talvez por um demo-servicos.sh de outra pasta; nada foi iniciado." >&2
  echo "demo-servicos.sh: pare-o antes (Ctrl+C no terminal dele) e inicie este de novo." >&2
  exit 1
fi
fp="$home/drives/c/FP"
pronto="$home/drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/ssfarmaciapopular"
pids=()
stop() {
  trap - INT TERM EXIT
  rm -f "$ativo"
  if [ ${#pids[@]} -gt 0 ]; then
    kill "${pids[@]}" 2>/dev/null || true
    wait "${pids[@]}" 2>/dev/null || true
  fi
}
trap stop INT TERM EXIT
echo "$$ $modo" >"$ativo.tmp" && mv "$ativo.tmp" "$ativo"
"$farmpopsim" "$fp/ENVIO" "$fp/RECEBE" "$pronto" "$fp/farmpopsim.txt" &
pids+=($!)
"$cdlsim" 7100 "$modo" "$home/cdlsim.txt" &
pids+=($!)
echo "demo-servicos.sh: Farmácia Popular serves $fp (requests taken: $fp/farmpopsim.txt);" \
  "the bureau answers \"$modo\" on 127.0.0.1:7100 (requests: $home/cdlsim.txt); Ctrl+C stops both"
# Either program ending ends the other: a demo with half its services is no demo.
wait -n "${pids[@]}"
