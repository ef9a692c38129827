# Sourced by install.sh and uninstall.sh: the folder, in the build tree, that
# records one install, named after its DESTDIR and prefix so that installs
# into different places keep separate records.
install_record() {
    printf '%s/installs/%s\n' "$1" "$(printf '%s\n%s\n' "$2" "$3" | cksum | tr ' ' -)"
}
