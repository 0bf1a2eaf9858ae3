#!/usr/bin/env bash
# The style check of the test command: every C++ file of src/, tests/, bench/ and fuzz/ follows
# .clang-format, and clang-tidy (the checks of .clang-tidy) finds nothing in the sources of a build.
# Usage: tools/check-style.sh format
#        tools/check-style.sh tidy BUILD_DIR [FOLDER...]   (the sources of FOLDERs only; default:
#                                                           src tests bench fuzz)
#        tools/check-style.sh                               (format, then tidy build/release, and
#                                                           build/windows where MinGW-w64 is)
# The build folder needs its compile_commands.json (every preset writes one when configured). In a
# MinGW-w64 build (the windows preset) the Windows-only sources are tidied: src/winapp,
# src/platform/*_win.cpp and tests/winapp, for the MinGW target with its compiler's headers.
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
  local files="^$root/($folders)/"
  local windows=()
  local compiler
  compiler=$(grep -m1 -o '"command": "[^ ]*' "$build/compile_commands.json" | sed 's/.*"//' || true)
  if [[ $compiler == *mingw32* ]]; then
    # The other sources are the release build's. Clang is told the MinGW target, and the C++
    # headers of the build's compiler, which it does not find by itself beside the Windows ones.
    # The system hands pointers and handles over as integers (WPARAM, LPARAM, LRESULT, the C
    # runtime's file handles): performance-no-int-to-ptr would flag each of them.
    files="^$root/(src/winapp/|src/platform/[a-z_]*_win\.cpp|tests/winapp/)"
    folders="src/winapp, src/platform/*_win.cpp, tests/winapp (MinGW-w64)"
    windows=(-extra-arg=--target=x86_64-w64-mingw32 -checks=-performance-no-int-to-ptr)
    local dir
    while read -r dir; do
      [[ $dir == */include/c++* ]] && windows+=("-extra-arg=-isystem$dir")
    done < <("$compiler" -E -x c++ - -v </dev/null 2>&1 |
      sed -n '/#include <...> search starts here/,/End of search list/p' | sed 's/^ *//')
  fi
  echo "clang-tidy: the sources of $build in ${folders//|/, }, $jobs at a time"
  if ! run-clang-tidy -quiet -j "$jobs" -p "$build" \
    -header-filter "^($root/(src|tests|bench|fuzz)|$layers)/" \
    -extra-arg=-Wno-unknown-warning-option "${windows[@]}" \
    "$files" >"$build/clang-tidy.log" 2>&1; then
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
  "")
    check_format && check_tidy build/release
    if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
      cmake --preset windows >/dev/null && check_tidy build/windows
    fi
    ;;
  *) echo "check-style.sh: unknown check $1" >&2; exit 2 ;;
esac
