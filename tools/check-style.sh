#!/usr/bin/env bash
# The style check of the test command: every C++ file of src/, tests/, bench/ and fuzz/ follows
# .clang-format, and clang-tidy (the checks of .clang-tidy) finds nothing in the sources of a build.
# Usage: tools/check-style.sh format
#        tools/check-style.sh tidy BUILD_DIR [FOLDER...]   (the sources of FOLDERs only; default:
#                                                           src tests bench fuzz)
#        tools/check-style.sh                               (format, then tidy build/release)
# The build folder needs its compile_commands.json (every preset writes one when configured).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${QB_JOBS:-$(nproc)}

check_format() {
  # The third-party test data keeps the layout it came with.
  local files
  mapfile -t files < <(find src tests bench fuzz -path tests/data/third_party -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' -o -name '*.c' \) -print | sort)
  echo "clang-format: ${#files[@]} files"
  if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "check-style.sh: the files above do not follow .clang-format; run clang-format -i on them" >&2
    return 1
  fi
}

check_tidy() {
  local build=$1
  shift
  local folders
  folders=$(IFS='|' && echo "${*:-src|tests|bench|fuzz}")
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "check-style.sh: $build/compile_commands.json is missing; configure that build first" >&2
    return 1
  fi
  # Our own sources only (not the build's generated files), and findings in our own headers: those
  # of tests/, bench/ and fuzz/, and those of src/, which the build reaches through its layers'
  # include folders.
  # GCC's warning options that clang does not know are not findings.
  local layers
  layers=$(cd "$build" && pwd)/layers
  echo "clang-tidy: the sources of $build in ${folders//|/, }, $jobs at a time"
  if ! run-clang-tidy -quiet -j "$jobs" -p "$build" \
    -header-filter "^($root/(src|tests|bench|fuzz)|$layers)/" \
    -extra-arg=-Wno-unknown-warning-option \
    "^$root/($folders)/" >"$build/clang-tidy.log" 2>&1; then
    # The findings, without their colours and the counts of what was left out.
    sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" |
      grep -v -E '^([0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed [0-9]+ warnings|Use -header-filter|clang-tidy(-[0-9]+)? )' >&2 || true
    echo "check-style.sh: clang-tidy found the faults above (whole log: $build/clang-tidy.log)" >&2
    return 1
  fi
}

case "${1:-}" in
  format) check_format ;;
  tidy) shift && check_tidy "${1:?tidy needs a build folder}" "${@:2}" ;;
  "") check_format && check_tidy build/release ;;
  *) echo "check-style.sh: unknown check $1" >&2; exit 2 ;;
esac
