#!/usr/bin/env bash
# Prepares a demo base folder for the till without overwriting what is already there.
#   demo-home.sh FOLDER             the demonstration printer (the default)
#   demo-home.sh FOLDER --bematech  switches the folder to the simulated printer driven by the
#                                   Bematech MP20-FI II: see "switch_printer" below
#   demo-home.sh FOLDER --daruma [MODEL], --sweda, --urano [MODEL], --sweda-st [MODEL],
#                --digiarte, --elgin, --epson
#                                   the same, driven by that maker's driver; MODEL picks
#                                   another model of the family (see "printer_family")
#   demo-home.sh FOLDER --posto     switches its database to the fuel-station mode: see
#                                   "switch_to_posto" below
#   demo-home.sh FOLDER --servicos  switches on the pharmacy's services (Farmácia Popular,
#                                   the cheque bureau, the benefit card): see
#                                   "switch_to_servicos" below
#   demo-home.sh FOLDER --pdv NN    makes the folder till NN of the shop, its printer ECF NN
#                                   (and its serial its own: see "till_serial" below)
#   demo-home.sh FOLDER --servidor DIR
#                                   points the folder at the shop's database on the private
#                                   server that "fbserver.sh start DIR" runs (see "A shop's
#                                   tills share" below): the first till makes it, the others
#                                   register their printers in it
#   demo-home.sh FOLDER --tabelas   switches the folder to the back office's table files: see
#                                   "switch_to_tables" below
# Run them with the till stopped: its embedded database is open to one program at a time.
set -euo pipefail
usage="usage: demo-home.sh FOLDER [--bematech | --daruma [MODEL] | --sweda | --urano [MODEL] | --sweda-st [MODEL] | --digiarte | --elgin | --epson] [--posto] [--servicos] [--pdv NN] [--servidor DIR | --tabelas]"
home=${1:?$usage}
shift
family=
model=
posto=no
servicos=no
pdv=
server_dir=
tables=no
while [ $# -gt 0 ]; do
  case "$1" in
    --bematech | --daruma | --sweda | --urano | --sweda-st | --digiarte | --elgin | --epson)
      if [ -n "$family" ]; then echo "$usage" >&2; exit 2; fi
      family=${1#--}
      if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then
        model=$2
        shift
      fi
      ;;
    --posto) posto=yes ;;
    --servicos) servicos=yes ;;
    --pdv)
      if [ $# -lt 2 ] || ! [[ "$2" =~ ^[0-9]{1,2}$ ]] || [ $((10#$2)) -lt 1 ]; then
        echo "demo-home.sh: --pdv takes the till's number, 01 to 99" >&2
        exit 2
      fi
      pdv=$(printf '%02d' $((10#$2)))
      shift
      ;;
    --servidor)
      if [ $# -lt 2 ] || [ ! -f "$2/env" ]; then
        echo "demo-home.sh: --servidor takes the folder of a running \"fbserver.sh start DIR\"" >&2
        exit 2
      fi
      if ! { [ -f "$2/pid" ] && kill -0 "$(cat "$2/pid")" 2>/dev/null; }; then
        echo "demo-home.sh: the server of $2 is stopped; start it again with: bash scripts/fbserver.sh start $2" >&2
        exit 1
      fi
      server_dir=$(cd "$2" && pwd)
      shift
      ;;
    --tabelas) tables=yes ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
if [ "$tables" = yes ] && { [ -n "$server_dir" ] || [ "$posto" = yes ] || [ "$servicos" = yes ]; }; then
  echo "demo-home.sh: --tabelas leaves the Firebird database: it takes neither --servidor nor --posto nor --servicos" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$home"

ini="$home/VorpaneECF.Ini"
if [ ! -f "$ini" ]; then
  # The settings files are code page 1252 with CRLF line ends, as the back office writes them.
  # GRANDETOTAL holds the demonstration printer's grand total "0", scrambled, as an
  # installation stores a printer's: without it the identity check limits the till.
  # [ALIQUOTAECF] names each rate by its position in the printer's own table (programmed
  # below in the same order): the Bematech printer takes a rate only by that index, and the
  # demonstration printer takes any code. NDECIMAISVALOR 2: the demo shop's prices are whole
  # cents, so amounts show as money does ("17,90"); a shop selling by the litre at three
  # decimals sets 3 (the setting's default).
  iconv -f UTF-8 -t CP1252 <<'INI' | sed 's/$/\r/' > "$ini.tmp"
[LOCALCONFIG]
CODEMPRESA=01
PDV=01
LOG=SIM
NDECIMAISVALOR=2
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
CNPJ=11222333000181
INSCESTADUAL=9012345678
INSCMUNICIPAL=55443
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

# The value of a key of the folder's settings (empty when missing), as the till reads it:
# sections and keys in any case, blanks around the value dropped.
ini_value() {
  python3 - "$ini" "$1" "$2" <<'PY'
import sys
ini_path, wanted_section, wanted_key = sys.argv[1:4]
section = None
for line in open(ini_path, encoding="cp1252").read().splitlines():
    s = line.strip()
    if s.startswith("[") and s.endswith("]"):
        section = s[1:-1].upper()
    elif section == wanted_section.upper() and "=" in s and s.split("=", 1)[0].strip().upper() == wanted_key.upper():
        print(s.split("=", 1)[1].strip())
        break
PY
}

# The simulated fiscal printer behind the BEMAFI32 stand-in, programmed as the settings above
# say, so that MARCA "BEMATECH" / MODELO "MP20-FI II" drives it (the demonstration printer
# stays the default). The library is refreshed on every run; the printer's state is kept.
if [ -f "$root/build/lib/libBEMAFI32.so" ]; then
  cp -f "$root/build/lib/libBEMAFI32.so" "$home/libBEMAFI32.so"
fi
# The Daruma32 stand-in drives the same simulated printer; it keeps its own settings in
# Daruma32.ini beside it, made here once with the library's defaults.
if [ -f "$root/build/lib/libDaruma32.so" ]; then
  cp -f "$root/build/lib/libDaruma32.so" "$home/libDaruma32.so"
  if [ ! -f "$home/Daruma32.ini" ]; then
    printf '[ECF]\r\nLog=0\r\nPath=C:\\\r\nSintegraPath=C:\\\r\nMFD_LeituraMFCompleta=0\r\n[AtoCotepe]\r\nPath=C:\\\r\n' > "$home/Daruma32.ini"
  fi
fi
# The SWECF stand-in drives the same simulated printer for MARCA "SWEDA" / MODELO "IFS-7000I".
if [ -f "$root/build/lib/libSWECF.so" ]; then
  cp -f "$root/build/lib/libSWECF.so" "$home/libSWECF.so"
fi
# The Urano stand-ins drive it for MARCA "URANO": MODELO "URANO/1EFC" loads Dll1efc3, any
# other model Dll2efc3 with the cheque station.
for lib in libDll1efc3.so libDll2efc3.so; do
  if [ -f "$root/build/lib/$lib" ]; then
    cp -f "$root/build/lib/$lib" "$home/$lib"
  fi
done
# The CONVECF stand-in drives it, beside libSWECF.so, for MARCA "SWEDA" / MODELO "ST-100"
# (or "ST-120", "ST-200"); it finds its folder in CONVERSOR.INI beside it, made here once.
if [ -f "$root/build/lib/libCONVECF.so" ]; then
  cp -f "$root/build/lib/libCONVECF.so" "$home/libCONVECF.so"
  if [ ! -f "$home/CONVERSOR.INI" ]; then
    printf '[CONVECF]\r\nPath=C:\\\r\n' > "$home/CONVERSOR.INI"
  fi
fi
# The ECF32M stand-in drives it for MARCA "DIGIARTE"; the library takes its port and the
# decimals of item prices from its own CIF.INI beside it, made once so that what is set there
# stays. The till sends prices with [LOCALCONFIG] NDECIMAISVALOR decimals, 2 in the demo.
if [ -f "$root/build/lib/libECF32M.so" ]; then
  cp -f "$root/build/lib/libECF32M.so" "$home/libECF32M.so"
  if [ ! -f "$home/CIF.INI" ]; then
    printf '[CIF]\r\nPorta=COM1\r\nCasasPreco=2\r\n' > "$home/CIF.INI"
  fi
fi
# The DLLG2 and elgin stand-ins drive it for MARCA "ELGIN"; the query library reads its
# Elgin.ini beside it (the CAT 52 files' folder), made once so that what is set there stays.
for lib in libDLLG2.so libelgin.so; do
  if [ -f "$root/build/lib/$lib" ]; then
    cp -f "$root/build/lib/$lib" "$home/$lib"
  fi
done
if [ -f "$root/build/lib/libelgin.so" ] && [ ! -f "$home/Elgin.ini" ]; then
  printf '[Sistema]\r\nPath=C:\\\r\nPathRFD=C:\\\r\n' > "$home/Elgin.ini"
fi
# The scales', cheque printer's and scanner's stand-ins over the same simulated state, for
# [BALANCA] UsaBalancaCheckOut, [IMPCHEQUES] USAIMPCHEQUES and [LOCALCONFIG] SERIALLEITORASWEDA.
for lib in libP05.so libPCSCALE.so libBEMADP32.so libSCSWEDA.so; do
  if [ -f "$root/build/lib/$lib" ]; then
    cp -f "$root/build/lib/$lib" "$home/$lib"
  fi
done
# The InterfaceEpson and EpsonFiscalProtocol stand-ins drive it for MARCA "EPSON".
for lib in libInterfaceEpson.so libEpsonFiscalProtocol.so; do
  if [ -f "$root/build/lib/$lib" ]; then
    cp -f "$root/build/lib/$lib" "$home/$lib"
  fi
done
ecfsim=("$root/build/bin/ecfsim" --estado "$home/simecf.json")
if [ ! -f "$home/simecf.json" ] && [ -x "${ecfsim[0]}" ]; then
  "${ecfsim[@]}" aliquotas 1700T,1200T,2500T,0500S
  "${ecfsim[@]}" formas "Dinheiro,Cheque,Cartão,Convênio,A Prazo,Cheque Pré,Ticket,Crédito,Financeira,Farmácia Popular,Carta Frete"
  "${ecfsim[@]}" naofiscais RC,Sangria,Suprimento
fi

# A shop's second till is PDV 02 ([LOCALCONFIG] PDV): the till keys its coupons by that
# number, so two tills on one database never share a coupon's key. Its printer is programmed
# as ECF 2, the number the printer's own documents, the Z's records and the printer register
# row (written below) go under; the till does not check that the two agree.
if [ -n "$pdv" ]; then
  python3 "$root/scripts/demo-ini.py" "$ini" "LOCALCONFIG.PDV=$pdv"
  "${ecfsim[@]}" ecf "$((10#$pdv))" >/dev/null
fi

# A shop's tills share the back office's database on its server: [CONEXAO] CAMINHO names it
# as host/port:path, and USER and PASSWORD (scrambled as the till keeps it) log in. The
# private server of "fbserver.sh start DIR" stands in for the shop's; its database is made
# below, with the demo rows, by the first till pointed at it.
server_data=
if [ -n "$server_dir" ]; then
  mapfile -t server < <(
    # shellcheck disable=SC1091 # written by fbserver.sh
    . "$server_dir/env"
    printf '%s\n' "$VORPANE_TEST_FB_HOST" "$VORPANE_TEST_FB_PORT" "$VORPANE_TEST_FB_USER" \
      "$VORPANE_TEST_FB_PASSWORD_FILE" "$VORPANE_TEST_FB_DATA"
  )
  server_data=${server[4]}
  # A till of this shop whose database is gone keeps its coupons nowhere: making an empty
  # shop in its place would hide that.
  previous=$(ini_value CONEXAO CAMINHO)
  if [ "${previous#*:}" = "$server_data/VORPANE.FDB" ] && [ ! -f "$server_data/VORPANE.FDB" ]; then
    echo "demo-home.sh: $home is a till of the shop whose database $server_data/VORPANE.FDB is gone;" >&2
    echo "demo-home.sh: nothing was changed. Put the shop's database back there, or make new tills for a new shop." >&2
    exit 1
  fi
  scrambled=$(python3 -c '
import sys
print("".join("%03d" % b for b in reversed(sys.stdin.read().encode("cp1252"))))' <"${server[3]}")
  python3 "$root/scripts/demo-ini.py" "$ini" CONEXAO.DATABASE=FIREBIRD \
    "CONEXAO.CAMINHO=${server[0]}/${server[1]}:$server_data/VORPANE.FDB" "CONEXAO.USER=${server[2]}" \
    "CONEXAO.PASSWORD=$scrambled"
  echo "demo-home.sh: $home uses the database ${server[0]}/${server[1]}:$server_data/VORPANE.FDB"
fi

key="$home/priv_key.pem"
if [ ! -f "$key" ]; then
  (umask 077 && openssl genrsa -out "$key.tmp" 1024 2>/dev/null && mv "$key.tmp" "$key")
fi
chmod 600 "$key"

# The database named by [CONEXAO] CAMINHO: a server's (host/port:path) as it stands, else the
# file in the folder as an absolute path: the tools open a relative one from their own folder.
demo_database() {
  python3 - "$home" "$(ini_value CONEXAO CAMINHO)" <<'PY'
import os, re, sys
home, database = sys.argv[1], sys.argv[2] or "VORPANE.FDB"
if re.match(r"^([A-Za-z0-9._-]{2,}|\[[0-9A-Fa-f:.]+\])(/[A-Za-z0-9_-]+)?:", database):
    print(database)
else:
    print(os.path.abspath(os.path.join(home, database.replace("\\", "/"))))
PY
}

# A server's database belongs to the shop: the switches never move it aside nor make it.
server_database() {
  [ "${1:0:1}" != / ]
}

# [CONEXAO] PASSWORD as the till unscrambles it, in a file of the owner's only (removed when
# the script ends), whose name the tools are given: never the password on a command line.
password_file=$(umask 077 && mktemp)
trap 'rm -f "$password_file"' EXIT
conexao_password() {
  ini_value CONEXAO PASSWORD | python3 -c '
import sys
s = sys.stdin.read().strip()
open(sys.argv[1], "wb").write(bytes(int(s[i:i + 3]) for i in range(0, len(s) - 2, 3))[::-1])' "$password_file"
  echo "$password_file"
}

# Runs SQL on the folder's database through isql: embedded for a file, as [CONEXAO] USER and
# PASSWORD through the server for a server's. The password goes through isql's input, never
# its command line. The SQL is UTF-8 text, as this script and its Python write it: isql reads
# its input by the locale, and a code page 1252 byte would be lost on the way.
run_sql() {
  {
    python3 - "$(demo_database)" "$(ini_value CONEXAO USER)" "$(conexao_password)" <<'PY'
import sys
database, user, password_path = sys.argv[1:4]
password = open(password_path, encoding="cp1252").read()
def quoted(text):
    return "'" + text.replace("'", "''") + "'"
login = " PASSWORD " + quoted(password) if password else ""
print("CONNECT %s USER %s%s;" % (quoted(database), quoted(user or "SYSDBA"), login))
PY
    cat
  } | "${ISQL:-isql-fb}" -q -b -ch UTF8 >/dev/null
}

# What each switch makes of the folder, as an installation of that printer would: the
# brand and model the till drives it by, the serial the printer reports (each maker's is of
# its own length, and no two alike: two demo tills on one server database are two printers,
# which the fiscal files and records tell apart by their serials), the columns of its line,
# and the [TOTALIZADORES] lines its driver sends to the printer's non-fiscal totalizers,
# programmed on the printer as "RC", "Sangria" and "Suprimento" (01, 02, 03). The Bematech,
# Daruma and Sweda ST drivers name the receipt's totalizer ("RC") and have withdrawal and
# supply commands of their own; so has the Epson driver, whose printer takes the receipt's
# totalizer by number. The Sweda IFS and Elgin
# drivers register withdrawal and supply under totalizers given by number. The Urano and
# Digiarte printers have withdrawal and supply of their own ("SA", "SU"), and their drivers
# read no grand total from the printer: the one the demonstration printer uses for 0 is
# stored instead. The Bematech switch, the first there was, leaves the printer and those
# lines as they stand: installations and tests that program the printer before it rely on it.
# The serials are till 01's; see "till_serial" for the others.
printer_family() {
  local numbered="TOTALIZADORES.RECEBIMENTO=01-Recebimento TOTALIZADORES.SANGRIA=02-Sangria TOTALIZADORES.SUPRIMENTO=03-Suprimento"
  local own="TOTALIZADORES.SANGRIA=SA TOTALIZADORES.SUPRIMENTO=SU"
  brand= default_model= serial= columns=48 stored_total=printer
  totalizers="TOTALIZADORES.RECEBIMENTO=RC-Recebimento $own"
  case "$family" in
    bematech) brand=BEMATECH default_model="MP20-FI II" serial= totalizers= ;;
    daruma) brand=DARUMA default_model=FS345 serial=DR0206BR0000123 ;;
    sweda) brand=SWEDA default_model=IFS-7000I serial=SW000001 totalizers=$numbered ;;
    sweda-st) brand=SWEDA default_model=ST-100 serial=SW031300000000012345 ;;
    urano)
      brand=URANO default_model=URANO/1EFC serial=UR0311SIM00000067890 stored_total=zero
      totalizers="TOTALIZADORES.RECEBIMENTO=01-Recebimento $own"
      ;;
    digiarte)
      brand=DIGIARTE default_model=SIMULADA serial=DG00000123 stored_total=zero
      totalizers="TOTALIZADORES.RECEBIMENTO=01-Recebimento $own"
      ;;
    elgin) brand=ELGIN default_model=SIMULADA serial=EL0211SIM00000054321 totalizers=$numbered ;;
    epson)
      brand=EPSON default_model=SIMULADA serial=EP0110SIM0000AB12345 columns=55
      totalizers="TOTALIZADORES.RECEBIMENTO=01-Recebimento $own"
      ;;
  esac
  printer_model=${model:-$default_model}
}

# Two tills of one shop may have printers of one maker: till NN's printer gets the serial
# with the number at its end raised by NN - 1, so that no two tills' printers share one.
fresh_bematech_serial=BE0912SIM00000012345 # the one ecfsim gives a new printer
json_serial() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["identidade"]["serie"])' \
    "$home/simecf.json"
}
till_serial() {
  local till=$((10#${2:-01})) digits prefix
  [[ $1 =~ ^(.*[^0-9])?([0-9]+)$ ]]
  prefix=${BASH_REMATCH[1]} digits=${BASH_REMATCH[2]}
  printf '%s%0*d' "$prefix" "${#digits}" $((10#$digits + till - 1))
}

# The till refuses to sell on a printer whose serial and grand total differ from the ones
# it stored, so the switch stores the simulated printer's, scrambled as the till keeps them
# (each byte's code in three digits, last byte first). The coupons sold on the
# demonstration printer share numbers with the simulator's, so the demo database in use is
# moved aside and a fresh one is made below.
switch_printer() {
  local state="$home/simecf.json"
  if [ ! -f "$state" ]; then
    echo "demo-home.sh: $state is missing; build ecfsim first (scripts/build.sh ecfsim BEMAFI32)" >&2
    exit 1
  fi
  printer_family
  local till
  till=$(ini_value LOCALCONFIG PDV)
  if [ -n "$serial" ]; then
    "${ecfsim[@]}" serie "$(till_serial "$serial" "$till")" >/dev/null
    "${ecfsim[@]}" colunas "$columns" >/dev/null
    "${ecfsim[@]}" naofiscais RC,Sangria,Suprimento >/dev/null
  elif [ "$(json_serial)" = "$fresh_bematech_serial" ]; then
    # The Bematech printer keeps a serial given to it; a fresh one has the simulator's.
    "${ecfsim[@]}" serie "$(till_serial "$fresh_bematech_serial" "$till")" >/dev/null
  fi
  local settings
  settings=$(python3 - "$state" "$brand" "$printer_model" "$stored_total" <<'PY'
import json, sys
state_path, brand, model, stored_total = sys.argv[1:5]
state = json.load(open(state_path, encoding="utf-8"))

def scramble(text):
    return "".join("%03d" % b for b in reversed(text.encode("cp1252")))

total = str(state["grandeTotal"]).rjust(18, "0") if stored_total == "printer" else "0"
print("IMPRESSORA.MARCA=" + brand)
print("IMPRESSORA.MODELO=" + model)
print("IMPRESSORA.SERIAL=" + scramble(state["identidade"]["serie"]))
print("LOCALCONFIG.GRANDETOTAL=" + scramble(total))
PY
)
  local pairs=()
  mapfile -t pairs <<<"$settings"
  # shellcheck disable=SC2206 # the family's lines hold no blanks
  pairs+=($totalizers)
  python3 "$root/scripts/demo-ini.py" "$ini" "${pairs[@]}"
  local database
  database=$(demo_database)
  if ! server_database "$database" && [ -e "$database" ]; then
    local aside
    aside="$database.$(date +%Y%m%d%H%M%S)"
    mv "$database" "$aside"
    echo "demo-home.sh: the previous demo database is now $aside"
  fi
  echo "demo-home.sh: $home sells through the simulated printer as $brand $printer_model"
}
if [ -n "$family" ]; then
  switch_printer
fi

# The fresh database's printer register (PdvFisc) names the demonstration printer; after the
# switch it names the simulated one, by the brand and model the settings name, as the back
# office registers a shop's printer: the register files of each Z and the Convênio records
# take the serial and the printer's identity from that row, the Ato COTEPE file the model
# from the settings, so both name the same printer.
name_simulated_printer() {
  python3 - "$home/simecf.json" "$brand" "$printer_model" <<'PY' | run_sql
import json, sys
state_path, brand, model = sys.argv[1:4]
ident = json.load(open(state_path, encoding="utf-8"))["identidade"]
def text(value):
    return "'" + str(value).replace("'", "''") + "'"
serial = "".join("%03d" % b for b in reversed(ident["serie"].encode("cp1252")))
installed = ident.get("gravacaoSoftwareBasico") or ""
# The row of the printer's ECF number, the number its own records go under: a second till's
# printer (ECF 2) gets a row of its own beside the first's.
number = int(ident.get("numeroEcf") or 1)
print("UPDATE OR INSERT INTO PDVFISC (codempresa, maquina, NumeroMaquina, CodigoNacional, numSerie, "
      "MFAdicional, TipoECF, Marca, Modelo, VersaoSB, DataInstalacaoSB, HoraInstalacaoSB, NumeroOrdemECF) "
      "VALUES ('01', %s, %s, '000000', %s, %s, 'ECF-IF', %s, %s, %s, %s, %s, %s) "
      "MATCHING (codempresa, maquina);" % (
          text("%03d" % number), text(str(number)), text(serial), text(ident.get("mfAdicional") or " "),
          text(brand), text(model), text(ident.get("firmware", "")[:10]),
          text(installed[8:10] + "/" + installed[5:7] + "/" + installed[0:4] if installed else ""),
          text(installed[11:19]), text("%04d" % number)))
print("COMMIT;")
PY
  echo "demo-home.sh: the printer register names the simulated printer"
}

# The fuel-station mode is the database's ParamEcf.UsaPosto. A fuel sale needs the
# operator's shift open now: the back office opens shifts, so the switch opens one for the
# demo operator's salesman (0001) from today for 30 days; switching again opens a new one.
# The pump-controller stand-in records two fuellings, which wait at the fuel room (F1)
# beside those typed there. On a server's database all three are the shop's, for every till.
# The fuellings go first, logged in as the till is: when they cannot be recorded, the shop is
# left as it was.
switch_to_posto() {
  local hoje fim
  hoje=$(date +%Y-%m-%d)
  fim=$(date -d "$hoje + 30 days" +%Y-%m-%d)
  local roteiro
  roteiro=$(mktemp)
  printf 'abastece 01/01 20\nabastece 02/04 15\n' >"$roteiro"
  local bombasim=${BOMBASIM:-$root/build/bin/bombasim} gravou=yes user
  user=$(ini_value CONEXAO USER)
  VORPANE_TEST_FB_USER=${user:-SYSDBA} VORPANE_TEST_FB_PASSWORD_FILE=$(conexao_password) \
    "$bombasim" "$(demo_database)" "$roteiro" || gravou=no
  rm -f "$roteiro"
  if [ "$gravou" = no ]; then
    echo "demo-home.sh: the pump-controller stand-in ($bombasim) recorded no fuelling; the fuel-station mode stays off" >&2
    exit 1
  fi
  run_sql <<SQL
UPDATE ParamEcf SET UsaPosto = 'S';
UPDATE OR INSERT INTO mvturno (controle, codvendedor, codturno, dtmovimento, hrabertura, dttermino, hrtermino, status)
VALUES ('DEMO$(date +%Y%m%d)', '0001', '01', '$hoje', '00:00:00', '$fim', '23:59:59', 'N') MATCHING (controle);
COMMIT;
SQL
  local database
  database=$(demo_database)
  if server_database "$database"; then
    echo "demo-home.sh: the shop's database $database is a fuel station, for every till on it: the mode, the shift open until $fim and the two fuellings waiting are the shop's, not $home's"
  else
    echo "demo-home.sh: $home is a fuel station; the shift is open until $fim and two fuellings wait"
  fi
}

# The pharmacy's services as a shop sets them, each over its stand-in:
# - Farmácia Popular: ParaCad.ControlaFarmaciaPopular and the programme's agreement
#   (ConvenioFarmacia 0005, a row of its own), two medicines of the programme
#   (Produto.FarmaciaPopular), and the exchange folders [FARMACIAS] CAMINHO_AUT_PRE_VENDA
#   and CAMINHO_CONF_PRE_VENDA (C:\FP\ENVIO, C:\FP\RECEBE) that the outside program serves;
# - the cheque bureau: ParamEcf.UsaConsCDL with its address, login and wait (IPCDL 127.0.0.1,
#   PortaCDL 7100, OperCDL, SenhaCDL, AcessoCDL, TimeOutCDL) and one service (ServCDL 01);
# - the benefit card: ParamEcf.UsaCartaoNovartis and its agreement (ConvenioNovartis 0006,
#   the laboratory's share), the TrnCentre client libraries and operator table in
#   C:\TRNCENTR, with the scenario their stand-ins follow there (TrnCentre.json): every
#   holder eligible, the beans (FJC-1) granted 4,49 of their 8,49, every sale, payment and
#   cancellation approved.
# - the card library's other functions (the phone top-up, a TEF cheque's cancellation):
#   [TEF] TIPOTEF 2, the SiTef client library in the folder (libCliSiTef32I.so) with its
#   [TEF_DEDICADO] settings in VorpaneTEF.Ini, and the scenario its stand-in follows beside
#   it (CliSiTef.json): every card sale and every top-up approved.
# The two outside programs, Farmácia Popular's and the bureau, are run by
# scripts/demo-servicos.sh.
switch_to_servicos() {
  local trncentre="$home/drives/c/TRNCENTR" lib
  for lib in libTC32_CLI.so libTC32_PIN.so libCliSiTef32I.so; do
    if [ ! -f "$root/build/lib/$lib" ]; then
      echo "demo-home.sh: $root/build/lib/$lib is missing; build it first (scripts/build.sh TC32_CLI TC32_PIN CliSiTef32I)" >&2
      exit 1
    fi
  done
  python3 "$root/scripts/demo-ini.py" "$ini" 'FARMACIAS.CAMINHO_AUT_PRE_VENDA=C:\FP\ENVIO' \
    'FARMACIAS.CAMINHO_CONF_PRE_VENDA=C:\FP\RECEBE'
  mkdir -p "$home/drives/c/FP/ENVIO" "$home/drives/c/FP/RECEBE" \
    "$home/drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/ssfarmaciapopular" "$trncentre"
  cp -f "$root/build/lib/libTC32_CLI.so" "$root/build/lib/libTC32_PIN.so" "$trncentre/"
  cp -f "$root/standins/trncentre/TCTB_OPR.TXT" "$trncentre/TCTB_OPR.TXT"
  cp -f "$root/build/lib/libCliSiTef32I.so" "$home/libCliSiTef32I.so"
  python3 "$root/scripts/demo-ini.py" "$ini" TEF.TIPOTEF=2
  [ -f "$home/VorpaneTEF.Ini" ] || printf '[TEF_DEDICADO]\r\n' >"$home/VorpaneTEF.Ini"
  python3 "$root/scripts/demo-ini.py" "$home/VorpaneTEF.Ini" TEF_DEDICADO.IPSITEF=127.0.0.1 \
    TEF_DEDICADO.NUMLOJA=00000001 TEF_DEDICADO.NUMTERMINAL=SE000001 TEF_DEDICADO.OPERADOR=CAIXA1 \
    TEF_DEDICADO.MENSAGEMPINPAD=VORPANE
  python3 - "$(cd "$home" && pwd)" <<'PY'
import json, os, sys
folder = sys.argv[1]
def step(comando, tipo, buffer, **limits):
    return dict({"resultado": 10000, "comando": comando, "tipo": tipo, "buffer": buffer}, **limits)
scenario = {
    "configura": 0,
    "inicia": 10000,
    "registro": os.path.join(folder, "clisitef.jsonl"),
    "modalidades": {
        "0": {"passos": [step(3, 0, "PASSE O CARTAO"), step(0, 131, "4"), step(0, 132, "2"),
                         step(0, 134, "000123456"),
                         step(0, 121, "COMPROVANTE SITEF\nVENDA CREDITO APROVADA\n")], "final": 0},
        "300": {"passos": [step(30, 0, "DDD E NUMERO DO CELULAR", min=10, max=11),
                           step(30, 0, "VALOR DA RECARGA", min=1, max=6),
                           step(3, 0, "AGUARDE, RECARGA EM ANDAMENTO"),
                           step(0, 121, "COMPROVANTE DE RECARGA\nOPERADORA DEMONSTRACAO\nRECARGA APROVADA\n")],
                "final": 0},
    },
}
path = os.path.join(folder, "CliSiTef.json")
with open(path + ".tmp", "w", encoding="utf-8") as f:
    json.dump(scenario, f, indent=1, ensure_ascii=False)
os.replace(path + ".tmp", path)
PY
  python3 - "$(cd "$trncentre" && pwd)" <<'PY'
import json, os, sys
folder = sys.argv[1]
def reply(tipo, processamento, *fields):
    return {"tipo": tipo, "processamento": processamento, "campos": [list(f) for f in fields]}
beans = [("009-000", "00"), ("012-000", "000123"), ("901-000", "1"), ("902-000", "FJC-1"), ("905-000", "1"),
         ("909-000", "0"), ("910-000", "849"), ("911-000", "849"), ("912-000", "400"), ("919-000", "00")]
def receipt(*lines):
    return [("028-000", str(len(lines)))] + [("029-%03d" % i, line) for i, line in enumerate(lines)]
ok = ("009-000", "00")
scenario = {
    "registro": os.path.join(folder, "registro.jsonl"),
    "trilha": {"texto": "6034000011112222=2812"},
    "respostas": [
        reply("0100", "800000", ok, ("012-000", "000123")),
        reply("0100", "800200", *beans),
        reply("0200", "800300", *beans, *receipt("CARTAO BENEFICIO TRNCENTRE", "FEIJAO CARIOCA 1KG",
                                                  "PRECO 8,49 SUBSIDIO 4,49", "CLIENTE PAGA 4,00", "NSU 000123")),
        reply("0202", "800300", ok),
        reply("0420", "800300", ok),
        reply("0200", "800400", ok, ("012-000", "000124"),
              *receipt("CANCELAMENTO DE BENEFICIO TRNCENTRE", "NSU 000124")),
        reply("0200", "900300", ok, ("012-000", "000888"),
              *receipt("PAGAMENTO CARTAO BENEFICIO TRNCENTRE", "NSU 000888")),
        reply("0200", "900400", ok, ("012-000", "000889"),
              *receipt("CANCELAMENTO DE PAGAMENTO TRNCENTRE", "NSU 000889")),
        reply("0202", "", ok),
        reply("0420", "", ok),
    ],
}
for r in scenario["respostas"]:
    if not r["processamento"]:
        del r["processamento"]
path = os.path.join(folder, "TrnCentre.json")
with open(path + ".tmp", "w", encoding="utf-8") as f:
    json.dump(scenario, f, indent=1, ensure_ascii=False)
os.replace(path + ".tmp", path)
PY
  run_sql <<'SQL'
UPDATE ParaCad SET ControlaFarmaciaPopular = 'S', ConvenioFarmacia = '0005';
UPDATE OR INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0005', 'FARMÁCIA POPULAR', 0, '00000002', '030', '10', '', 1, 0, '1010002', 'N', 'N', '2') MATCHING (Codigo);
UPDATE OR INSERT INTO CartCon (Codigo, Nome, Percdesc, Codcliente, Codprazo, Diavencimento, Bandeira, NumeroParcelas, Indice, ContaCxa, CartaoDebito, Desativado, tipo)
VALUES ('0006', 'CARTÃO BENEFÍCIO LABORATÓRIO', 0, '00000002', '030', '10', '', 1, 0, '1010002', 'N', 'N', '2') MATCHING (Codigo);
UPDATE OR INSERT INTO Produto (CodProd, Referencia, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss, CodClasFis, FarmaciaPopular)
VALUES ('000201', '7896000001016', 'LOSARTANA 50MG CX 30', 'R', 0, 'CX', 10, 17, 17, 100, 'N', '000', '001', 'S', 0, '1', 'S') MATCHING (CodProd);
UPDATE OR INSERT INTO Produto (CodProd, Referencia, Descricao, TipoProd, Grade, unidadesaida, Preco, AliqIcmsPdv, AliqIcmsReg00, BaseIcmsReg00, SubsTrib, CodTribut00, CodGrupo, Ativo, AliqIss, CodClasFis, FarmaciaPopular)
VALUES ('000202', '7896000001023', 'METFORMINA 850MG CX 30', 'R', 0, 'CX', 6, 17, 17, 100, 'N', '000', '001', 'S', 0, '1', 'S') MATCHING (CodProd);
UPDATE OR INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque) VALUES ('01', '000201', '0000', 100) MATCHING (CodEmpresa, CodProd, CodGrade);
UPDATE OR INSERT INTO CompProd (CodEmpresa, CodProd, CodGrade, Estoque) VALUES ('01', '000202', '0000', 100) MATCHING (CodEmpresa, CodProd, CodGrade);
UPDATE ParamEcf SET UsaConsCDL = 'S', IPCDL = '127.0.0.1', PortaCDL = 7100, OperCDL = '4321', SenhaCDL = 'DEMO1234',
  AcessoCDL = '7', TimeOutCDL = 10, UsaCartaoNovartis = 'S', ConvenioNovartis = '0006';
UPDATE OR INSERT INTO ServCDL (Codigo, Descricao, Checked) VALUES ('01', 'CONSULTA COMPLETA', 'S') MATCHING (Codigo);
COMMIT;
SQL
  echo "demo-home.sh: $home has Farmácia Popular, the cheque bureau, the benefit card and the card library switched on; serve them with scripts/demo-servicos.sh"
}

# The table-file back end ([CONEXAO] DATABASE DBF) sells on the back office's dBase tables in
# the folder [CONEXAO] CAMINHO names. The back office's stand-in writes, once, the table set
# the table-file tests sell on into drives/c/LOJA, which is C:\LOJA to the till; a set already
# there is the shop's and stays. The Firebird database is then left alone.
switch_to_tables() {
  local retaguardasim=${RETAGUARDASIM:-$root/build/bin/retaguardasim}
  if [ ! -x "$retaguardasim" ]; then
    echo "demo-home.sh: $retaguardasim is missing; build it first (./run.sh, or bash scripts/build.sh retaguardasim); [CONEXAO] is left as it was" >&2
    exit 1
  fi
  "$retaguardasim" "$home/drives/c/LOJA"
  python3 "$root/scripts/demo-ini.py" "$ini" CONEXAO.DATABASE=DBF 'CONEXAO.CAMINHO=C:\LOJA'
  echo "demo-home.sh: $home sells on the table files of C:\LOJA ($home/drives/c/LOJA)"
}
if [ "$tables" = yes ]; then
  switch_to_tables
fi
on_tables() {
  tr -d '\r' <"$ini" | grep -qix 'DATABASE=DBF'
}
if on_tables; then
  if [ -n "$server_dir" ] || [ "$posto" = yes ] || [ "$servicos" = yes ]; then
    echo "demo-home.sh: $home sells on table files ([CONEXAO] DATABASE=DBF): --servidor, --posto and --servicos are the Firebird database's" >&2
    exit 2
  fi
  exit 0
fi

# The local database named by [CONEXAO] CAMINHO, made from schema/ with the demo rows only
# when it is missing: the tool leaves an existing file untouched.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK="$home/.firebird-lock"
  mkdir -p "$FIREBIRD_LOCK"
fi
criabanco=${CRIABANCO:-$root/build/bin/CriaBanco}
if [ -n "$server_dir" ]; then
  # The private server runs on this machine: its database is made there as a file, once.
  "$criabanco" --demo "$root/schema" "$server_data/VORPANE.FDB"
elif ! server_database "$(demo_database)"; then
  VORPANE_HOME="$(cd "$home" && pwd)" "$criabanco" --demo "$root/schema"
fi
# A till pointed at a shop's server registers its printer there, as its switch did on the
# database it named before.
if [ -z "$family" ] && [ -n "$server_dir" ] && [ -f "$home/simecf.json" ]; then
  brand=$(ini_value IMPRESSORA MARCA)
  printer_model=$(ini_value IMPRESSORA MODELO)
  [ "$brand" != "DEMONSTRAÇÃO" ] || brand=
fi
if [ -n "${brand:-}" ]; then
  name_simulated_printer
fi
if [ "$posto" = yes ]; then
  switch_to_posto
fi
if [ "$servicos" = yes ]; then
  switch_to_servicos
fi
