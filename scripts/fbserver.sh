#!/usr/bin/env bash
# Private Firebird server for the test run, bound to 127.0.0.1 on a free port.
#   fbserver.sh start DIR   builds a private root in DIR, starts the server and
#                           writes DIR/env (shell exports for the tests); on a DIR
#                           started before, starts it again on its databases, its
#                           port and its password
#   fbserver.sh stop DIR    stops the server started in DIR, by its pid only
set -euo pipefail

cmd=${1:?usage: fbserver.sh start|stop DIR}
dir=${2:?usage: fbserver.sh start|stop DIR}
fblib=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$fblib" ] || fblib=$(dirname "$(dpkg -L libfbclient2 2>/dev/null | grep '/firebird/3.0$' | head -1)/x")

# A free port below the range the kernel hands out to outgoing connections: a probe of a
# port in that range while nothing listens yet can connect to itself and pass for the server.
free_port() {
  python3 - <<'PY' 2>/dev/null || echo $((20000 + RANDOM % 10000))
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
for _ in range(200):
    port = random.randrange(10000, low) if low > 11000 else 0
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        print(s.getsockname()[1])
        break
    except OSError:
        pass
    finally:
        s.close()
else:
    s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

# The pid file's process, when it is still the server started there (a pid left from
# before a reboot may name another program since).
running_pid() {
  [ -f "$dir/pid" ] || return 1
  local pid; pid=$(cat "$dir/pid")
  kill -0 "$pid" 2>/dev/null && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/sbin/firebird ] || return 1
  echo "$pid"
}

# As the server binds it: a port its last connections still hold in TIME_WAIT is free.
port_free() {
  python3 -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))' "$1" 2>/dev/null
}

# A folder started before holds the shop's databases, and the tills name its port and log in
# with its password: it starts again on all three, or not at all.
restart() {
  local root="$dir/root" port
  port=$(sed -n 's/^RemoteServicePort = //p' "$root/firebird.conf")
  if ! port_free "$port"; then
    echo "fbserver: port $port, which the databases of $dir are reached by, is in use by another program;" >&2
    echo "fbserver: nothing was changed. End that program, then run again: bash scripts/fbserver.sh start $dir" >&2
    exit 1
  fi
  serve "$port" "$(cat "$dir/password")"
}

start() {
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  local root="$dir/root" port password pid
  if pid=$(running_pid); then
    echo "fbserver: already listening on 127.0.0.1:$(sed -n 's/^RemoteServicePort = //p' "$root/firebird.conf") (pid $pid)"
    return 0
  fi
  if [ -f "$root/firebird.conf" ] && [ -f "$root/security3.fdb" ] && [ -f "$dir/password" ]; then
    restart
    return 0
  fi
  if [ -n "$(ls -A "$root/data" 2>/dev/null)" ]; then
    echo "fbserver: $root/data holds databases, but the server's settings beside them are gone;" >&2
    echo "fbserver: nothing was changed. Move the databases out of $dir to start a new server there." >&2
    exit 1
  fi
  rm -rf "$root"
  mkdir -p "$root/lock" "$root/data" "$root/plugins"
  # intl must be a copy: through a link the server reports WIN1252 as not installed
  cp -r "$fblib/intl" "$root/intl"
  cp "$fblib/plugins.conf" "$root/plugins.conf" 2>/dev/null || true
  cp -r "$fblib/plugins/." "$root/plugins/"
  [ -f "$fblib/UDF/ib_udf.so" ] && cp -r "$fblib/UDF" "$root/UDF"
  cp /var/lib/firebird/3.0/system/security3.fdb "$root/security3.fdb"
  chmod 600 "$root/security3.fdb"
  port=$(free_port)
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
DatabaseAccess = Full
ServerMode = Super
CONF
  # Set SYSDBA's password in the private security database, embedded.
  printf "create or alter user SYSDBA password '%s';\ncommit;\nquit;\n" "$password" |
    FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA "$root/security3.fdb" >"$dir/isql.log" 2>&1 || {
      cat "$dir/isql.log" >&2; echo "fbserver: could not set the SYSDBA password" >&2; exit 1; }
  printf '%s' "$password" > "$dir/password"
  chmod 600 "$dir/password"
  serve "$port" "$password"
}

# Starts the server of the folder's root and waits until it takes an attachment.
serve() {
  local root="$dir/root" port=$1 password=$2
  FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" setsid /usr/sbin/firebird >"$dir/server.out" 2>&1 < /dev/null &
  echo $! > "$dir/pid"
  # Ready once it takes an attachment (its services manager answers SYSDBA), not once its
  # port answers. A loaded machine can take long to start it; a server that died ends the
  # wait at once. The password goes through the environment, never the command line.
  for _ in $(seq 1 1200); do
    if ISC_USER=SYSDBA ISC_PASSWORD="$password" fbsvcmgr "127.0.0.1/$port:service_mgr" info_server_version 2>/dev/null |
      grep -q "Server version"; then
      cat > "$dir/env" <<ENV
export VORPANE_TEST_FB_HOST=127.0.0.1
export VORPANE_TEST_FB_PORT=$port
export VORPANE_TEST_FB_USER=SYSDBA
export VORPANE_TEST_FB_PASSWORD_FILE=$dir/password
export VORPANE_TEST_FB_DATA=$root/data
ENV
      echo "fbserver: listening on 127.0.0.1:$port (pid $(cat "$dir/pid"))"
      return 0
    fi
    if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "fbserver: server did not start; its log follows" >&2
  cat "$dir/server.out" "$root"/firebird.log 2>/dev/null >&2 || true
  stop
  exit 1
}

stop() {
  local pid
  pid=$(running_pid) || { rm -f "$dir/pid"; return 0; }
  kill -TERM "$pid" 2>/dev/null || { rm -f "$dir/pid"; return 0; }
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$dir/pid"; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$dir/pid"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: fbserver.sh start|stop DIR" >&2; exit 2 ;;
esac
