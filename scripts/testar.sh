#!/usr/bin/env bash
# Set-up, build and run every test. Exits non-zero on any failure.
# A private Firebird server (scripts/servidor_teste.sh) runs on 127.0.0.1 for
# the run, with the template database created on it by tolv-criabd, so the
# tests of several seats on one server run too; it is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/preparar.sh
export QT_QPA_PLATFORM=offscreen
servidor=build/servidor-teste
trap 'bash scripts/servidor_teste.sh parar "$servidor" || true' EXIT
bash scripts/servidor_teste.sh iniciar "$servidor"
# shellcheck disable=SC1091
. "$servidor/ambiente.sh"
TOLV_SENHA_BD=$TOLV_TESTE_SENHA build/runtime/tolv-criabd --substituir \
  --saida "$TOLV_TESTE_SERVIDOR:$TOLV_TESTE_PASTA_SERVIDOR/modelo.fdb" --usuario "$TOLV_TESTE_USUARIO" \
  sql/schema sql/dados
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900
# The Debian package: built, checked, installed, used by a plain user, removed, lintian.
bash scripts/pacote.sh --testar
