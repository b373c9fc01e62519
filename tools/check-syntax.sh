#!/usr/bin/env bash
# The compiler of a configured build reads every translation unit of its compile_commands.json
# through (-fsyntax-only), JOBS at a time: what it refuses anywhere in the tree shows, at a fraction
# of a build's cost. A ninja file of its own (BUILD_DIR/syntax/) remembers what each unit read, so
# a later run reads again only the units whose files or command changed. Fails on any refusal.
# usage: tools/check-syntax.sh BUILD_DIR JOBS
set -euo pipefail
build=$(realpath "$1") jobs=$2
mkdir -p "$build/syntax"

# Each entry's directory and command, one field a line as CMake writes them, become a ninja edge
# whose stamp depends on every file the unit read.
{
  echo 'rule check'
  echo '  command = cd $dir && $cmd -fsyntax-only -MD -MT $out -MF $out.d && touch $out'
  echo '  depfile = $out.d'
  echo '  deps = gcc'
  echo '  description = $out'
  sed -n -e 's/^  "directory": "\(.*\)",$/\1/p' -e 's/^  "command": "\(.*\)",$/\1/p' "$build/compile_commands.json" |
    sed -e 's/\\"/"/g' -e 's/\\\\/\\/g' -e 's/\$/$$/g' |
    awk -v build="$build/" 'NR % 2 { dir = $0; next }
      { for (i = 1; i < NF; i++) if ($i == "-o") object = $(i + 1)
        stamp = build "syntax/" substr(dir "/", length(build) + 1) object ".stamp"
        printf "build %s: check %s\n  dir = %s\n  cmd = %s\n", stamp, $NF, dir, $0 }'
} >"$build/syntax/build.ninja.new"
mv "$build/syntax/build.ninja.new" "$build/syntax/build.ninja"
ninja -C "$build/syntax" -k 0 -j "$jobs" --quiet
