#!/usr/bin/env bash
# INSTDLGS exports exactly its seven names, FLISTDLGPROC at WEP's address,
# and needs no library of ours.
# Usage: setup_exports.sh BUILD_DIR
set -euo pipefail
lib="$1/lib/libinstdlgs.so"
[ -f "$lib" ] || { echo "no $lib" >&2; exit 1; }

names=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort | tr '\n' ' ')
want="FCONFIRMDLGPROC FEDITDLGPROC FINFO0DLGPROC FINFODLGPROC FLISTDLGPROC FQUITDLGPROC WEP "
if [ "$names" != "$want" ]; then
  echo "exports: $names" >&2
  echo "wanted:  $want" >&2
  exit 1
fi

address() { nm -D --defined-only "$lib" | awk -v n="$1" '$3 == n {print $1}'; }
if [ "$(address WEP)" != "$(address FLISTDLGPROC)" ]; then
  echo "FLISTDLGPROC is not at WEP's address" >&2
  exit 1
fi

# Only system libraries are needed; the window system and the toolkit come
# from the program that loads it.
needed=$(readelf -d "$lib" | awk '/NEEDED/ {gsub(/[][]/, "", $5); print $5}')
for n in $needed; do
  case "$n" in
    libc.so.*|libstdc++.so.*|libgcc_s.so.*|libm.so.*|libasan.so.*|libubsan.so.*) ;;
    *) echo "libinstdlgs.so needs $n" >&2; exit 1 ;;
  esac
done
for symbol in CBGETSYMBOLVALUE USGETLISTLENGTH CBGETLISTITEM FSETSYMBOLVALUE \
              REACTIVATESETUPSCRIPT HDLGSHOWHELP; do
  nm -D --undefined-only "$lib" | grep -qw "$symbol" || { echo "$symbol is not imported" >&2; exit 1; }
done
echo "libinstdlgs.so exports: $names"
