#!/bin/sh
# include_rules_link.sh <readelf> <build tree> <link command...>: the link launcher of every
# shared library and program of the tree. Runs the link as it is given, then fails (and takes
# the linked file away, so that the next build links again) when the file defines a function
# or variable that a shared library of the build tree below it (one it loads, directly or
# through others) calls or defines too. The dynamic linker binds a library's calls to the
# first definition it finds, the program's before any library's: a hook that the base library
# leaves undefined (weak) and the program defines, or a base-library name that the program
# defines, would have the layer below call the one above, whatever the sources' texts and
# the includes say.
# What counts: the functions and variables of the dynamic symbols, defined in the file (weak
# or not), and called or defined (not weak) in the library below. Not counted: the copies the
# linker makes in a program of a library's variables (copy relocations), the definitions of
# inline functions and templates that both may hold (weak or unique in the library below),
# and the linker's own marks (no type).
set -eu
export LC_ALL=C
readelf=$1
build=$(realpath "$2")
shift 2
"$@" || exit
file=
while [ $# -gt 0 ]; do
    [ "$1" = -o ] && file=$2
    shift
done
if [ -z "$file" ]; then
    echo "link check: a link without an output (-o)" >&2
    exit 1
fi

# names <file> <awk condition>: the dynamic symbols of <file> that meet the condition (on the
# fields of readelf's table: $4 type, $5 binding, $7 section), without their version.
names() {
    "$readelf" --dyn-syms --wide "$1" |
        awk "NF >= 8 && \$1 ~ /^[0-9]+:\$/ && ($2) { sub(/@.*/, \"\", \$8); print \$8 }" |
        sort -u
}
defined='$7 != "UND" && $5 == "GLOBAL" && $4 ~ /^(FUNC|OBJECT|TLS|IFUNC)$/'

scratch=$(mktemp -d "$build/link_layers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The file's own definitions, weak ones too: the dynamic linker binds to a weak definition
# as to any other.
names "$file" '$7 != "UND" && $5 ~ /^(GLOBAL|WEAK)$/ && $4 ~ /^(FUNC|OBJECT|TLS|IFUNC)$/' \
    >"$scratch/all"
"$readelf" --relocs --wide "$file" | awk '$3 ~ /_COPY$/ { sub(/@.*/, "", $5); print $5 }' |
    sort -u >"$scratch/copies"
comm -23 "$scratch/all" "$scratch/copies" >"$scratch/defined"

status=0
for library in $(ldd "$file" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }'); do
    library=$(realpath "$library")
    case "$library" in
    "$build"/*) ;;
    *) continue ;;
    esac
    names "$library" '$7 == "UND"' >"$scratch/calls"
    names "$library" "$defined" >"$scratch/defines"
    for kind in calls defines; do
        for name in $(comm -12 "$scratch/defined" "$scratch/$kind"); do
            shown=$(echo "$name" | c++filt)
            if [ "$kind" = calls ]; then
                echo "$file defines $shown, which $library below it calls: the dynamic" \
                    "linker would bind the lower layer's call to the one above" >&2
            else
                echo "$file defines $shown, which $library below it defines too: the" \
                    "dynamic linker would bind the calls to it to the one above" >&2
            fi
            status=1
        done
    done
done
if [ $status -ne 0 ]; then
    rm -f "$file"
fi
exit $status
