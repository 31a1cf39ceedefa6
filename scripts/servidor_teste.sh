#!/usr/bin/env bash
# A private Firebird server for the tests that need one (several seats on one
# database). Uses the engine of Debian's firebird3.0-server, with a root of its
# own under PASTA: its own firebird.conf (127.0.0.1, a free port), its own
# security database with its own SYSDBA and test user, its own lock folder, and
# databases only under PASTA/dados. The system's service (if any) is untouched.
#
#   servidor_teste.sh iniciar PASTA   starts it; writes PASTA/ambiente.sh, which
#                                     exports TOLV_TESTE_SERVIDOR (127.0.0.1/port),
#                                     TOLV_TESTE_PASTA_SERVIDOR, TOLV_TESTE_USUARIO,
#                                     TOLV_TESTE_SENHA, TOLV_TESTE_USUARIO2 and
#                                     TOLV_TESTE_SENHA2 (a second user, who may
#                                     not create databases), TOLV_TESTE_CONTROLE (this
#                                     script) and TOLV_TESTE_PASTA_CONTROLE (PASTA)
#   servidor_teste.sh parar PASTA     stops it (the process it started, by its id)
#   servidor_teste.sh reiniciar PASTA starts it again on the same port and users
set -euo pipefail

acao=${1:-}
pasta=${2:-}
if [ -z "$acao" ] || [ -z "$pasta" ]; then
  echo "uso: $0 iniciar|parar|reiniciar PASTA" >&2
  exit 2
fi
mkdir -p "$pasta"
pasta=$(cd "$pasta" && pwd)
binario=/usr/sbin/firebird
raiz_sistema=$(dirname "$(readlink -f /usr/lib/x86_64-linux-gnu/firebird/3.0/plugins 2>/dev/null || true)")
[ -d "$raiz_sistema/plugins" ] || raiz_sistema=$(dirname "$(dpkg -L firebird3.0-server-core 2>/dev/null | grep '/plugins$' | head -1)")

export FIREBIRD="$pasta" FIREBIRD_LOCK="$pasta/lock"

parar() {
  [ -f "$pasta/pid" ] || return 0
  local pid
  pid=$(cat "$pasta/pid")
  rm -f "$pasta/pid"
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  # The server does not always end on SIGTERM; after a short grace it is killed
  # (a test server: whatever it held is undone at its next start).
  for _ in $(seq 1 8); do
    kill -0 "$pid" 2>/dev/null || return 0
    grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null && return 0
    sleep 0.25
  done
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || return 0
    grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null && return 0
    sleep 0.25
  done
}

# A port nothing answers on (3050 is left to a system server).
porta_livre() {
  local p
  for _ in $(seq 1 50); do
    p=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "$p"
      return 0
    fi
  done
  echo "nenhuma porta livre encontrada" >&2
  return 1
}

subir() {
  local porta
  porta=$(cat "$pasta/porta")
  (cd "$pasta" && exec "$binario" >>"$pasta/servidor.out" 2>&1) &
  echo $! >"$pasta/pid"
  for _ in $(seq 1 80); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$porta") 2>/dev/null; then return 0; fi
    kill -0 "$(cat "$pasta/pid")" 2>/dev/null || break
    sleep 0.25
  done
  echo "servidor Firebird de teste não respondeu na porta $porta" >&2
  cat "$pasta/servidor.out" "$pasta/firebird.log" 2>/dev/null | tail -20 >&2 || true
  return 1
}

case "$acao" in
  parar)
    parar
    ;;
  reiniciar)
    parar
    subir
    ;;
  iniciar)
    parar
    [ -x "$binario" ] || { echo "falta $binario (pacote firebird3.0-server)" >&2; exit 1; }
    command -v isql-fb >/dev/null || { echo "falta isql-fb (pacote firebird3.0-utils)" >&2; exit 1; }
    rm -rf "$pasta/dados" "$pasta/lock" "$pasta/security3.fdb" "$pasta/servidor.out" "$pasta/firebird.log"
    mkdir -p "$pasta/dados" "$pasta/lock"
    for item in plugins intl UDF firebird.msg plugins.conf; do
      [ -e "$raiz_sistema/$item" ] && ln -sfn "$raiz_sistema/$item" "$pasta/$item"
    done
    porta=$(porta_livre)
    echo "$porta" >"$pasta/porta"
    cat >"$pasta/firebird.conf" <<EOF
ServerMode = Super
RemoteServicePort = $porta
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $pasta/security3.fdb
DatabaseAccess = Restrict $pasta/dados
UdfAccess = None
EOF
    : >"$pasta/databases.conf"
    senha_sysdba=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    senha=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    senha2=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    usuario=TOLV_TESTE
    usuario2=TOLV_TESTE2
    # The security database of this server, built from the package's script;
    # opened without a server (embedded), where SYSDBA is trusted.
    {
      echo "CREATE DATABASE '$pasta/security3.fdb';"
      grep -v '^\s*$' /usr/share/firebird/3.0/security.sql
      echo "CREATE USER SYSDBA PASSWORD '$senha_sysdba';"
      echo "CREATE USER $usuario PASSWORD '$senha';"
      echo "CREATE USER $usuario2 PASSWORD '$senha2';"
      echo "COMMIT;"
      echo "GRANT CREATE DATABASE TO USER $usuario;"
      echo "COMMIT;"
    } | isql-fb -q -b -user SYSDBA >"$pasta/seguranca.out" 2>&1 || {
      cat "$pasta/seguranca.out" >&2
      exit 1
    }
    subir
    cat >"$pasta/ambiente.sh" <<EOF
export TOLV_TESTE_SERVIDOR=127.0.0.1/$porta
export TOLV_TESTE_PASTA_SERVIDOR=$pasta/dados
export TOLV_TESTE_USUARIO=$usuario
export TOLV_TESTE_SENHA=$senha
export TOLV_TESTE_USUARIO2=$usuario2
export TOLV_TESTE_SENHA2=$senha2
export TOLV_TESTE_CONTROLE=$(readlink -f "$0")
export TOLV_TESTE_PASTA_CONTROLE=$pasta
EOF
    echo "Servidor Firebird de teste em 127.0.0.1/$porta (pasta $pasta)"
    ;;
  *)
    echo "uso: $0 iniciar|parar|reiniciar PASTA" >&2
    exit 2
    ;;
esac
