# Sourced by the checks that work in a fresh Debian 12 made by debootstrap: finding the mirror,
# making a tree (from a base kept from an earlier run where there is one), mounting this machine's
# /proc, /dev and /sys in it, running commands in it, and taking it away again.

# The first Debian archive in this machine's apt sources, in either format; empty when none.
debian_mirror() {
    mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}')
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) {print $i; exit}}' \
        /etc/apt/sources.list 2>/dev/null)
    echo "$mirror"
}

# What is mounted inside ROOT, deepest first.
tree_mounted() {
    awk -v r="$(realpath -m "$1")/" 'index($2 "/", r) == 1 {print $2}' /proc/mounts | sort -r
}

# tree_remove ROOT: a tree holds this machine's /dev, /proc and /sys while a check runs, so it is
# deleted only once nothing is mounted in it any more, and never across into another file system.
tree_remove() {
    for m in $(tree_mounted "$1"); do umount -l "$m"; done
    if [ -n "$(tree_mounted "$1")" ]; then
        echo "still mounted in $1, so it is left as it is: $(tree_mounted "$1" | tr '\n' ' ')"
        return 1
    fi
    rm -rf --one-file-system "$1"
}

# tree_bind ROOT DIR [TARGET]: DIR of this machine at TARGET (DIR itself by default) in the tree.
tree_bind() {
    mkdir -p "$1${3:-$2}" && mount --bind "$2" "$1${3:-$2}"
}

# tree_make ROOT ARCH BASE MIRROR: a Debian 12 minbase for ARCH in ROOT, made by debootstrap or
# unpacked from BASE, the tar of one made before, which a first make leaves there. Status 2 when
# debootstrap cannot make it here; /proc, /dev and /sys are then mounted in it.
tree_make() {
    mkdir -p "$1" || return 1
    if [ ! -s "$3" ]; then
        echo "debootstrap $2 minbase from $4"
        if ! debootstrap --arch="$2" --variant=minbase bookworm "$1" "$4" >"$1.debootstrap.log" 2>&1; then
            tail "$1.debootstrap.log"
            return 2
        fi
        mkdir -p "$(dirname "$3")" && tar -C "$1" -cf "$3.part.$$" . && mv "$3.part.$$" "$3" || return 1
    else
        tar -C "$1" -xf "$3" || return 1
    fi
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    # A tree lives for one check: dpkg need not wait for each file to reach the disk.
    echo force-unsafe-io >"$1/etc/dpkg/dpkg.cfg.d/unsafe-io"
    tree_bind "$1" /proc && tree_bind "$1" /dev && tree_bind "$1" /sys
}

# tree_run ROOT COMMAND...: COMMAND in the tree with a clean environment; more variables may come
# first as NAME=VALUE words.
tree_run() {
    tree=$1
    shift
    chroot "$tree" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# tree_needs TOOL...: skips the check unless it runs as root with debootstrap, chroot, mount and
# every TOOL installed, and this machine's apt names a Debian mirror, which it sets as $mirror.
tree_needs() {
    [ "$(id -u)" -eq 0 ] || skip "a Debian tree needs root"
    for tool in debootstrap chroot mount "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/setup --tests)"
    done
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || skip "no Debian mirror in this machine's apt sources"
}

# tree_new ROOT ARCH BASE [ARCHIVES]: tree_make from $mirror, or the check skipped where no tree
# can be made here; with ARCHIVES, apt keeps the packages it fetches there, for the next tree
# and the next run.
tree_new() {
    tree_make "$1" "$2" "$3" "$mirror"
    case $? in
        0) ;;
        2) skip "debootstrap could not make a Debian 12 $2 tree here" ;;
        *) skip "cannot make or mount a Debian tree here" ;;
    esac
    [ -n "${4:-}" ] || return 0
    mkdir -p "$4" && tree_bind "$1" "$4" /var/cache/apt/archives || exit 1
    rm -f "$1/etc/apt/apt.conf.d/docker-clean" # a base made elsewhere may throw its packages away
}

# tree_update ROOT LOG: apt's lists in the tree, or the check skipped when the mirror is out of reach.
tree_update() {
    tree_run "$1" apt-get update -qq >"$2" 2>&1 || { tail "$2"; skip "apt cannot reach $mirror"; }
}

# tree_apt ROOT LOG ARGS...: an apt-get in the tree that ends the check when it fails.
tree_apt() {
    tree=$1 log=$2
    shift 2
    tree_run "$tree" apt-get -y -q --no-install-recommends "$@" >>"$log" 2>&1 && return 0
    tail -n 30 "$log"
    echo "FAIL apt-get $*"
    exit 1
}
