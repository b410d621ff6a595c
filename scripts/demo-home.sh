#!/usr/bin/env bash
# Prepares a demo base folder for the till without overwriting what is already there.
set -euo pipefail
home=${1:?usage: demo-home.sh FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$home"

ini="$home/VorpaneECF.Ini"
if [ ! -f "$ini" ]; then
  # The settings files are code page 1252 with CRLF line ends, as the back office writes them.
  # GRANDETOTAL holds the demonstration printer's grand total "0", scrambled, as an
  # installation stores a printer's: without it the identity check limits the till.
  # [ALIQUOTAECF] names each rate by its position in the printer's own table (programmed
  # below in the same order): the Bematech printer takes a rate only by that index, and the
  # demonstration printer takes any code.
  iconv -f UTF-8 -t CP1252 <<'INI' | sed 's/$/\r/' > "$ini.tmp"
[LOCALCONFIG]
CODEMPRESA=01
PDV=01
LOG=SIM
GRANDETOTAL=048
[CONEXAO]
DATABASE=FIREBIRD
CAMINHO=VORPANE.FDB
USER=SYSDBA
[IMPRESSORA]
MARCA=DEMONSTRAÇÃO
MODELO=DEMONSTRAÇÃO
PORTA=COM1
[DEMO]
NUMEROCUPOM=000001
[DADOSAPLICATIVO]
RAZAOSOCIAL=VORPANE SISTEMAS LTDA
NOMECOMERCIAL=VORPANE ECF
VERSAO=1.0
PRINCIPALARQ=VorpaneECF
MD5=3A1F5C2E9B7D4A608E1C2B3D4F5A6B7C
[TOTALIZADORES]
DINHEIRO=01-Dinheiro
CHEQUE=02-Cheque
CARTAO=03-Cartão
CONVENIO=04-Convênio
RECEBER=05-A Prazo
PREDATADO=06-Cheque Pré
TICKET=07-Ticket
CREDITO=08-Crédito
FINANCEIRA=09-Financeira
RECEBIMENTO=RC-Recebimento
FARMACIAPOPULAR=10-Farmácia Popular
CARTAFRETE=11-Carta Frete
SANGRIA=SA
SUPRIMENTO=SU
AUTENTICACAO=AU
[ALIQUOTAECF]
ALIQ01=01-17,00-N-Nao
ALIQ02=02-12,00-N-Nao
ALIQ03=03-25,00-N-Nao
ALIQ04=04-5,00-S-Nao
INI
  mv "$ini.tmp" "$ini"
fi
chmod 600 "$ini" # it holds the database password and the scrambled grand total

# The simulated fiscal printer behind the BEMAFI32 stand-in, programmed as the settings above
# say, so that MARCA "BEMATECH" / MODELO "MP20-FI II" drives it (the demonstration printer
# stays the default). The library is refreshed on every run; the printer's state is kept.
if [ -f "$root/build/lib/libBEMAFI32.so" ]; then
  cp -f "$root/build/lib/libBEMAFI32.so" "$home/libBEMAFI32.so"
fi
ecfsim=("$root/build/bin/ecfsim" --estado "$home/simecf.json")
if [ ! -f "$home/simecf.json" ] && [ -x "${ecfsim[0]}" ]; then
  "${ecfsim[@]}" aliquotas 1700T,1200T,2500T,0500S
  "${ecfsim[@]}" formas "Dinheiro,Cheque,Cartão,Convênio,A Prazo,Cheque Pré,Ticket,Crédito,Financeira,Farmácia Popular,Carta Frete"
  "${ecfsim[@]}" naofiscais RC
fi

key="$home/priv_key.pem"
if [ ! -f "$key" ]; then
  (umask 077 && openssl genrsa -out "$key.tmp" 1024 2>/dev/null && mv "$key.tmp" "$key")
fi
chmod 600 "$key"

# The local database named by [CONEXAO] CAMINHO, made from schema/ with the demo rows only
# when it is missing: the tool leaves an existing file untouched.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK="$home/.firebird-lock"
  mkdir -p "$FIREBIRD_LOCK"
fi
VORPANE_HOME="$(cd "$home" && pwd)" "${CRIABANCO:-$root/build/bin/CriaBanco}" --demo "$root/schema"
