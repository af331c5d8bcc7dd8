#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the school's drop folder for Kvizomat's reports on Debian, as the
# README's "For schools" describes; run it as root:
#
#     sh /usr/share/doc/kvizomat/drop-folder.sh /srv/kvizomat ucitelji 5.a 5.b 6.a
#
# The folder and one folder per class belong to root and to the teachers'
# group (made when missing). Both are setgid, so every report gets the
# teachers' group, and sticky, so nobody but root removes or renames another
# account's report. Pupils may write into them but not list them; teachers
# list and read them. The reports themselves are made rw-r----- by the
# program: the pupil who saved one and the teachers read it, nobody else.
# Running it again puts the rights back and adds new classes.
set -eu

if [ "$#" -lt 2 ]; then
    echo "uporaba: sh $0 <mapa> <skupina učiteljev> [razred ...]" >&2
    exit 2
fi
drop=$1
teachers=$2
shift 2

getent group "$teachers" >/dev/null || groupadd "$teachers"

# 3753: setgid and sticky; root rwx, teachers r-x, everyone else -wx.
install -d -o root -g "$teachers" -m 3753 "$drop"
chmod 3753 "$drop"
for class in "$@"; do
    case $class in
        */* | . | ..) echo "»$class« ni ime razreda" >&2; exit 2 ;;
    esac
    install -d -o root -g "$teachers" -m 3753 "$drop/$class"
    chmod 3753 "$drop/$class"
done
# A default ACL would give a report rights the program did not: none here.
if command -v setfacl >/dev/null 2>&1; then
    setfacl -k "$drop"
    for class in "$@"; do setfacl -k "$drop/$class"; done
fi
