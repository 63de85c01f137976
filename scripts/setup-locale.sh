#!/usr/bin/env bash
# Generates the ru_RU.UTF-8 locale when missing: the decimal-comma tests run in it, and wine
# reports a Russian-language Windows (OEM 866, ANSI 1251, decimal comma) in it.
set -euo pipefail
locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8' && exit 0
bash "$(dirname "$0")/setup.sh" locales
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Generating the ru_RU.UTF-8 locale"
$sudo sed -i 's/^# *ru_RU.UTF-8/ru_RU.UTF-8/' /etc/locale.gen
$sudo locale-gen
