# Steps both platform checks take in their trees. Sourced after debian_tree.sh; the caller defines
# fail, and sets scratch (its scratch folder) and name (the program's name).

# tree_build TREE LOG WHAT COMMAND...: COMMAND in TREE, its output in LOG; when it fails, shows
# the first errors and ends the check, saying WHAT failed.
tree_build() {
    tree=$1 log=$2 what=$3
    shift 3
    if ! tree_run "$tree" "$@" >"$log" 2>&1; then
        grep -B2 -A8 -m5 'error' "$log" || tail -n 40 "$log"
        echo "FAIL $what"
        exit 1
    fi
}

# check_package TREE ARCH ELF KIND: the package dpkg-buildpackage left in TREE for ARCH, copied to
# the scratch folder as $deb; its program must be an ELF file of class, data and machine ELF (for
# KIND), and lintian must find neither error nor warning: a distribution takes no package with
# them, whatever its architecture.
check_package() {
    deb=$(ls "$1"/${name}_*_"$2".deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { ls "$1"; echo "FAIL no $2 package"; exit 1; }
    cp "$deb" "$scratch/" && deb=$scratch/$(basename "$deb")
    dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/$name >"$scratch/program" || exit 1
    elf="$(od -An -tu1 -j4 -N2 "$scratch/program" | xargs) $(od -An -tu1 -j18 -N2 "$scratch/program" | xargs)"
    [ "$elf" = "$3" ] || fail "the packaged program is no $4 program (ELF class, data, machine: $elf)"
    echo "built $(basename "$deb")"
    if command -v lintian >/dev/null 2>&1; then
        lintian --pedantic "$deb" >"$scratch/log/lintian.log" 2>&1
        grep '^[EW]: ' "$scratch/log/lintian.log" && fail "lintian reports errors or warnings on the $2 package"
    fi
}
