# Functions of difftest.sh, also sourced by its creduce tests. They need
# here (this directory), gcc_include, ZARN, QLRUN, QLRUN_LIMIT, REF_TIMEOUT,
# optionally QLRUN_OPTIONS, and a csmith.h in the program's directory.

# The reference: gcc, freestanding, with gcc's own <stdarg.h>. Prints the
# checksum line, or nothing when the build fails or the run times out.
reference() { # source dir
  m68k-linux-gnu-gcc -m68000 -O1 -w -ffreestanding -nostdlib -static -fno-builtin \
    -nostdinc -isystem "$gcc_include" -I "$2" "$1" "$here/m68k_start.c" -lgcc \
    -o "$2/ref" 2>/dev/null || return 0
  timeout "$REF_TIMEOUT" qemu-m68k "$2/ref" 2>/dev/null | grep '^checksum = '
}

# Ours: prints "<kind> <detail>" for a difference against the checksum line
# $3, or "ok". $4 holds the zarn options.
ours() { # source dir want options
  # shellcheck disable=SC2086
  if ! (cd "$2" && "$ZARN" $4 -I "$2" -o ours "$1") >"$2/zarn.err" 2>&1; then
    echo "compile $(grep -v 'warning' "$2/zarn.err" | head -n 1)"
    return
  fi
  # shellcheck disable=SC2086
  "$QLRUN" -l "$QLRUN_LIMIT" ${QLRUN_OPTIONS:-} "$2/ours" >"$2/ours.out" 2>"$2/ours.err"
  status=$?
  if grep -q 'limit' "$2/ours.err"; then
    echo "limit $(head -n 1 "$2/ours.err")"
  elif [ $status -ne 0 ] || [ -s "$2/ours.err" ]; then
    echo "fault status $status $(head -n 1 "$2/ours.err")"
  elif ! grep -qx "$3" "$2/ours.out"; then
    echo "checksum ours '$(head -n 1 "$2/ours.out")', gcc '$3'"
  else
    echo ok
  fi
}

# zarn's options for the layout of the program's data, beside those of the
# option set: gcc allocates bit fields from the most significant end of
# their storage unit on this big-endian target, zarn from the least
# significant end unless -Qrevbit=yes. Only a union that holds a bit field
# beside other members shows the difference (csmith reads one member after
# writing another), so only such a program gets the option.
layout_options() { # source
  awk '/^union /{u=1} u && /: *[0-9]+ *;/{f=1} /^};/{u=0} END{exit !f}' "$1" && echo "-Qrevbit=yes"
}
