#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere,
# and checks what a user and a C programmer get from it: the vigil program
# starts (--version, with and without a display), and a C program builds
# against the library with pkg-config and with CMake, shared and static, and runs.
#
#   install_test.sh BUILD_DIR VERSION C_COMPILER "C_FLAGS" HAS_PROGRAM
set -euo pipefail
build=$1 version=$2 cc=$3 cflags=$4 has_program=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vigil-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
mv "$work/installed" "$work/moved"
prefix=$work/moved
unset LD_LIBRARY_PATH
pc=$(find "$prefix" -name vigil.pc)
[ -n "$pc" ] || fail "no vigil.pc installed"
libdir=$(dirname "$(dirname "$pc")")
export PKG_CONFIG_PATH=$libdir/pkgconfig

if [ "$has_program" = 1 ]; then
  for display in "" ":99"; do
    answer=$(env -u WAYLAND_DISPLAY DISPLAY="$display" "$prefix/bin/vigil" --version) ||
      fail "vigil --version (DISPLAY=\"$display\") did not start"
    [ "$answer" = "vigil $version" ] || fail "vigil --version answered \"$answer\""
  done
  echo "installed vigil --version: $answer"
  # What the desktop and the software centres read, and the guide that Help
  # finds beside the program (share/ next to bin/).
  for file in share/applications/io.github.vigil.Vigil.desktop share/metainfo/io.github.vigil.Vigil.metainfo.xml \
              share/man/man1/vigil.1 share/vigil/help/index.html share/systemd/user/vigil@.service \
              share/locale/de/LC_MESSAGES/vigil.mo; do
    [ -f "$prefix/$file" ] || fail "$file was not installed"
  done
  grep -q "^ExecStart=$work/installed/bin/vigil --headless" "$prefix/share/systemd/user/vigil@.service" ||
    fail "the user service does not run the installed program"
  # The program itself loads no toolkit; the desktop program it hands windows
  # to finds its libraries from where it is installed.
  ! readelf -d "$prefix/bin/vigil" | grep -q 'NEEDED.*libQt' || fail "bin/vigil needs Qt"
  desktop=$(find "$prefix" -name vigil-desktop)
  if [ -n "$desktop" ] && ldd "$desktop" | grep -q 'not found'; then
    ldd "$desktop"; fail "$desktop misses a library"
  fi
fi

# The program's dynamic section names libvigil.so exactly when linked with it.
check_links() {  # program shared|static
  local needs=0
  readelf -d "$1" > "$1.dynamic"
  grep -q 'NEEDED.*libvigil\.so' "$1.dynamic" && needs=1
  if [ "$2" = shared ] && [ $needs = 0 ]; then fail "$1 does not use libvigil.so"; fi
  if [ "$2" = static ] && [ $needs = 1 ]; then fail "$1 uses libvigil.so"; fi
  "$1" || fail "$1 did not run"
}

read -r -a cflag_list <<< "$cflags"
read -r -a pc_cflags <<< "$(pkg-config --cflags vigil)"
read -r -a pc_libs <<< "$(pkg-config --libs vigil)"
read -r -a pc_static_libs <<< "$(pkg-config --static --libs vigil)"
"$cc" "${cflag_list[@]}" "$here/use_vigil.c" "${pc_cflags[@]}" "${pc_libs[@]}" \
  -Wl,-rpath,"$libdir" -o "$work/pc_shared" || fail "pkg-config shared build"
check_links "$work/pc_shared" shared
static_libs=()
for flag in "${pc_static_libs[@]}"; do
  if [ "$flag" = -lvigil ]; then static_libs+=(-Wl,-Bstatic -lvigil -Wl,-Bdynamic); else static_libs+=("$flag"); fi
done
"$cc" "${cflag_list[@]}" "$here/use_vigil.c" "${pc_cflags[@]}" "${static_libs[@]}" \
  -o "$work/pc_static" || fail "pkg-config static build"
check_links "$work/pc_static" static

cmake -S "$here" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" > "$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "find_package(vigil)"; }
cmake --build "$work/consumer" > "$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "CMake build against vigil::vigil"; }
check_links "$work/consumer/use_vigil_shared" shared
check_links "$work/consumer/use_vigil_static" static
echo "installed library: pkg-config and CMake, shared and static, all run"
