#!/usr/bin/env bash
# Makes the manual page of a program from its --help with help2man, adding the sections of an
# include file. help2man leaves a usage's second line (mv90ctl's "COMMAND [ARGUMENTS]") as an
# indented first paragraph of DESCRIPTION; the include's SYNOPSIS gives the whole usage, so
# that line is dropped.
# Usage: make-man.sh PROGRAM INCLUDE VERSION OUTPUT
set -euo pipefail
program=$1 include=$2 version=$3 output=$4
help2man --locale=C.UTF-8 --no-info --version-string="$version" --include="$include" "$program" |
  awk 'dropping { dropping = 0; next }
       after_heading && $0 == ".IP" { after_heading = 0; dropping = 1; next }
       { after_heading = ($0 == ".SH DESCRIPTION"); print }' >"$output.new"
mv "$output.new" "$output"
