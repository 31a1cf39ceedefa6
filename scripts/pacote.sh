#!/usr/bin/env bash
# The Debian package tolv_<version>_amd64.deb, built from build/ (configured
# and built by scripts/preparar.sh).
#
#   pacote.sh            builds the package into build/
#   pacote.sh --testar   builds it, checks its contents, installs it, runs the
#                        example as a plain user (payroll import, movement,
#                        closing, backup), removes the package and runs lintian;
#                        as root (CI). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

testar=0
[ "${1:-}" = "--testar" ] && testar=1
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"

precisa=(dpkg-dev)
((testar)) && precisa+=(lintian desktop-file-utils appstream man-db)
faltam=()
for p in "${precisa[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if ((${#faltam[@]})); then
  echo "Instalando: ${faltam[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target tolv tolv-cli tolv-criabd tvlselo banco_modelo exemplos_runtime \
  pacote_arquivos
rm -f build/tolv_*_amd64.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/tolv_*_amd64.deb)
echo "Pacote: $deb"
((testar)) || exit 0

falha() {
  echo "pacote: $*" >&2
  exit 1
}

# --- Contents -----------------------------------------------------------------
conteudo=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for f in /usr/bin/tolv /usr/bin/tolv-cli /usr/bin/tolv-criabd /usr/lib/x86_64-linux-gnu/tolv/libtvlselo.so \
  /usr/share/tolv/BD/TOLV.FDB /usr/share/tolv/MIRZ.ini /usr/share/tolv/confServer.txt \
  /usr/share/tolv/firebird/firebird.conf /usr/share/tolv/firebird/plugins \
  /usr/share/tolv/Exemplos/TOLV.RE /usr/share/tolv/Exemplos/com-erros/TOLV.RE \
  /usr/share/tolv/sql/schema/ /usr/share/tolv/sql/dados/ \
  /usr/share/applications/tolv.desktop /usr/share/metainfo/example.novra.tolv.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/tolv.svg /usr/share/icons/hicolor/16x16/apps/tolv.png \
  /usr/share/icons/hicolor/48x48/apps/tolv.png /usr/share/icons/hicolor/256x256/apps/tolv.png \
  /usr/share/man/man1/tolv.1.gz /usr/share/man/man1/tolv-cli.1.gz /usr/share/man/man1/tolv-criabd.1.gz \
  /usr/share/bash-completion/completions/tolv-cli /usr/share/doc/tolv/copyright \
  /usr/share/doc/tolv/changelog.gz; do
  grep -qxF -- "$f" <<<"$conteudo" || falha "falta $f no pacote"
done
ls build/modelo/TOLV.FDB >/dev/null
[ "$(grep -c '^/usr/share/tolv/sql/schema/.*\.sql$' <<<"$conteudo")" -eq "$(ls sql/schema/*.sql | wc -l)" ] ||
  falha "scripts de sql/schema incompletos no pacote"
# Every dependency is a package of this Debian release.
dependencias=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $dependencias"
for d in $(tr ',|' '\n\n' <<<"$dependencias" | sed 's/(.*)//; s/ //g' | sort -u); do
  [ -n "$(apt-cache policy "$d" | sed -n 's/^ *Candidate: *//p' | grep -v '(none)')" ] ||
    falha "dependência $d não é um pacote disponível"
done
extraido=$(mktemp -d)
trap 'rm -rf "$extraido"' EXIT
dpkg-deb -x "$deb" "$extraido"
desktop-file-validate "$extraido/usr/share/applications/tolv.desktop"
appstreamcli validate --no-net "$extraido/usr/share/metainfo/example.novra.tolv.metainfo.xml" >/dev/null
for m in tolv tolv-cli tolv-criabd; do
  zcat "$extraido/usr/share/man/man1/$m.1.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null |
    grep . && falha "manual $m(1) com avisos"
done
manual=$(zcat "$extraido/usr/share/man/man1/tolv-cli.1.gz")
for c in consultar importar-folha fechar backup restaurar movimento relatorio; do
  grep -q -- "$c" <<<"$manual" || falha "tolv-cli(1) não cita $c"
done
bash -n "$extraido/usr/share/bash-completion/completions/tolv-cli"

# --- Install, use as a plain user, remove -------------------------------------
if dpkg-query -W -f='${Status}' tolv 2>/dev/null | grep -q "install ok installed"; then
  falha "o pacote tolv já está instalado nesta máquina"
fi
usuario=tolvpacote
id "$usuario" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$usuario"
casa=$(getent passwd "$usuario" | cut -d: -f6)
rm -rf "$casa/.local/share/tolv" "$casa/.config/tolv" "$casa/envio"
remover() {
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tolv >/dev/null 2>&1 || true
  rm -rf "$extraido"
}
trap remover EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
como() {
  (cd "$casa" && runuser -u "$usuario" -- env -i HOME="$casa" USER="$usuario" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen TOLV_LIMITE_ABERTURA_BD=120 "$@")
}
[ -x /usr/bin/tolv-cli ] && [ "$(stat -c %U /usr/bin/tolv-cli)" = root ] || falha "tolv-cli não instalado"
# The menu entry's command starts the window for the plain user, which makes
# the user's folders and closes on SIGTERM as "Sair" does (exit 143).
programa=$(sed -n 's/^Exec=//p' /usr/share/applications/tolv.desktop)
[ "$(command -v "$programa")" = /usr/bin/tolv ] || falha "a entrada do menu não inicia /usr/bin/tolv"
rc=0
como timeout --preserve-status -s TERM 15 "$programa" 2>"$extraido/janela.txt" || rc=$?
[ "$rc" -eq 143 ] || { cat "$extraido/janela.txt"; falha "a janela terminou com $rc (esperado 143)"; }
[ -d "$casa/.local/share/tolv/Arquivos/Guia Rescisoria" ] || falha "a janela não criou as pastas do usuário"
ajuda=$(como tolv-cli --help) && grep -q "importar-folha" <<<"$ajuda" || falha "tolv-cli --help"
como tolv-cli importar-folha /usr/share/tolv/Exemplos/TOLV.RE >"$extraido/importacao.txt" ||
  { cat "$extraido/importacao.txt"; falha "importar-folha do exemplo como $usuario"; }
dados="$casa/.local/share/tolv"
for f in "$dados/BD/TOLV.FDB" "$casa/.config/tolv/MIRZ.ini" "$dados/Arquivos/Exemplos/TOLV.RE" \
  "$dados/firebird/firebird.conf" "$dados/TEMP" "$dados/Backup" "$dados/Arquivos/Guia Rescisoria"; do
  [ -e "$f" ] || falha "falta $f nas pastas do usuário"
  [ "$(stat -c %U "$f")" = "$usuario" ] || falha "$f não pertence a $usuario"
done
[ -d "$dados/BD/.firebird-lock" ] && [ "$(stat -c %U "$dados/BD/.firebird-lock")" = "$usuario" ] ||
  falha "pasta de travas do banco do usuário ausente"
[ ! -e "$dados/MIRZ.ini" ] || falha "MIRZ.ini na pasta de dados (deve ficar em ~/.config/tolv)"
empresas=$(como tolv-cli consultar "SELECT COUNT(*) AS N FROM SVADBG02_EMPRESA" | tail -1)
[ "$empresas" -ge 1 ] || falha "a importação não gravou empresas"
data=$(como tolv-cli consultar "SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS D FROM SVADBT18_INDICE_PRORATA" | tail -1)
como tolv-cli movimento abrir "$data" >/dev/null || falha "movimento abrir $data"
como tolv-cli movimento participar --todos >"$extraido/participacao.txt" || true
como mkdir -p "$casa/envio"
como tolv-cli fechar --destino "$casa/envio" --declaro-anotacao-ctps >"$extraido/fechamento.txt" ||
  { cat "$extraido/participacao.txt" "$extraido/fechamento.txt"; falha "fechamento como $usuario"; }
[ -s "$casa/envio/GuiaTOLV.QYX" ] || falha "o fechamento não gravou o envelope"
como tolv-cli backup >"$extraido/backup.txt" || falha "backup como $usuario"
arquivo=$(tail -1 "$extraido/backup.txt")
case $arquivo in "$dados/Backup/"*.zip) ;; *) falha "backup fora de $dados/Backup: $arquivo" ;; esac
unzip -P tbwm5827 -tq "$arquivo" >/dev/null || falha "backup ilegível: $arquivo"
echo "Instalado e usado por $usuario: $(head -c 300 "$extraido/fechamento.txt" | tail -1)"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tolv >/dev/null
[ ! -e /usr/bin/tolv-cli ] && [ ! -e /usr/share/tolv ] || falha "a remoção deixou arquivos do pacote"
[ -f "$dados/BD/TOLV.FDB" ] || falha "a remoção apagou os dados do usuário"

# --- lintian: no errors (the warnings are listed in the README) ----------------
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "root privileges" | tee "$extraido/lintian.txt" || true
if grep -q '^E:' "$extraido/lintian.txt"; then
  falha "lintian encontrou erros"
fi
echo "Pacote conferido: $deb"
