# Sourced by the checks written in shell: their verdicts, their step times and the copy of the
# source tree that the package builds start from.

# skip ends the check as skipped (status 77); fail marks it failed and lets it go on.
failed=0
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL $*"; failed=1; }

# took STEP: the seconds since the last step.
started=$(date +%s) step=$started
took() { now=$(date +%s); echo "-- $1: $((now - step)) s"; step=$now; }

# copy_source SOURCE DEST: the tree as committed or being edited, without anything built in it.
copy_source() {
    mkdir -p "$2" && tar -C "$1" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
        --exclude=./debian/.debhelper --exclude="./debian/$name" --exclude="./debian/$name-dbgsym" -cf - . \
        | tar -C "$2" -xf -
}
