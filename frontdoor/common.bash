# The part of the front door shared by ./osdemo in a clone and the installed
# osdemo: the list of programs, the menu, and running a program or a tool.
# The including script sets programdir (where the sixteen programs are),
# tooldir (osdemo-cases, osdemo-grade, osdemo-practice, osdemo-compare), version
# and invocation, the command as its user types it (./osdemo in a clone).
# shellcheck shell=bash disable=SC2154

programs=(
  "inorder|first-come-first-served scheduling: waiting times in typed order"
  "burstord|shortest-job-first scheduling: starting, end and waiting times"
  "slicer|round robin with quantum 4: slices folded back into waiting times"
  "turnque|round robin with arrival times and a typed quantum"
  "agedpg|first-in-first-out replacement in three frames: faults and ratio"
  "stalepg|least-recently-used replacement in three frames: faults and ratio"
  "farsight|optimal page replacement: the frames after every reference"
  "rarepg|least-frequently-used replacement, the frames drawn as boxes"
  "rarepg2|least-frequently-used replacement, in the second layout"
  "safechk|deadlock avoidance: is the state safe, process by process"
  "texttaly|words, lines and letters of a text file"
  "dupask|copy a file, names asked for, every character written twice"
  "dupargs|copy a file named on the command line"
  "flatcat|single-level directory drawn as coloured cells and circles"
  "usercat|two-level directory: each directory with its own files"
  "roottree|rooted directory drawn as a tree"
)

say() { echo "osdemo: $*" >&2; }

# An answer as a message may show it: at most 40 characters, then "...",
# control bytes and bytes above 126 as \xNN, so it can never drive the terminal.
quote() {
  local LC_ALL=C text=$1 quoted="" char code i
  for ((i = 0; i < ${#text} && i < 40; i++)); do
    char=${text:i:1}
    if [[ $char == [\ -~] ]]; then
      quoted+=$char
    else
      printf -v code '%d' "'$char"
      printf -v char '\\x%02X' $((code & 255))
      quoted+=$char
    fi
  done
  ((${#text} > 40)) && quoted+="..."
  printf '%s' "$quoted"
}

is_program() {
  local entry
  for entry in "${programs[@]}"; do
    [ "${entry%%|*}" = "$1" ] && return 0
  done
  return 1
}

list_programs() {
  local entry
  for entry in "${programs[@]}"; do
    printf '%-9s %s\n' "${entry%%|*}" "${entry#*|}"
  done
}

# The edit distance of two words (insertions, deletions, substitutions).
distance() {
  local a=$1 b=$2 i j cost
  local -a previous current
  for ((j = 0; j <= ${#b}; j++)); do previous[j]=$j; done
  for ((i = 1; i <= ${#a}; i++)); do
    current=("$i")
    for ((j = 1; j <= ${#b}; j++)); do
      cost=1
      [ "${a:i-1:1}" = "${b:j-1:1}" ] && cost=0
      current[j]=$((previous[j - 1] + cost))
      ((previous[j] + 1 < current[j])) && current[j]=$((previous[j] + 1))
      ((current[j - 1] + 1 < current[j])) && current[j]=$((current[j - 1] + 1))
    done
    previous=("${current[@]}")
  done
  echo "${previous[${#b}]}"
}

# The program or subcommand nearest to a word that names none, when one lies
# within two edits of it; nothing otherwise.
nearest_name() {
  local best="" best_distance=3 entry name d
  ((${#1} > 40)) && return 0
  for entry in "${programs[@]}" "${subcommands[@]}"; do
    name=${entry%%|*}
    d=$(distance "$1" "$name")
    ((d < best_distance)) && best=$name best_distance=$d
  done
  printf '%s' "$best"
}

# "no program named 'X'", with the nearest name when there is one.
no_such_program() {
  local nearest
  nearest=$(nearest_name "$1")
  printf "no program named '%s'" "$(quote "$1")"
  [ -n "$nearest" ] && printf '; did you mean %s?' "$nearest"
  return 0
}

unknown_name() {
  say "$(no_such_program "$1") (osdemo list shows them)"
  exit 2
}

# Asks for a program until one is named, by number or name; dupargs also gets
# its two file names. Leaves the command line to run in `chosen`.
choose_program() {
  local number=0 entry choice source destination
  echo "osdemo: operating-systems teaching programs"
  for entry in "${programs[@]}"; do
    number=$((number + 1))
    printf '%3d  %-9s %s\n' "$number" "${entry%%|*}" "${entry#*|}"
  done
  while true; do
    printf 'choose a program (number or name): '
    read -r choice || { echo >&2; say "no program chosen"; exit 2; }
    [[ $choice == *[![:space:]]* ]] || continue
    if [[ $choice =~ ^[0-9]+$ ]] && ((10#$choice >= 1 && 10#$choice <= ${#programs[@]})); then
      choice=${programs[10#$choice - 1]%%|*}
    fi
    is_program "$choice" && break
    say "$(no_such_program "$choice")"
  done
  chosen=("$choice")
  if [ "$choice" = dupargs ]; then
    printf 'source file name: '
    read -r source || { echo >&2; say "no source file named"; exit 2; }
    printf 'destination file name: '
    read -r destination || { echo >&2; say "no destination file named"; exit 2; }
    chosen+=("$source" "$destination")
  fi
}

run_program() {
  local binary="$programdir/$1"
  [ -x "$binary" ] || { say "$1 is missing from $programdir"; exit 1; }
  shift
  exec "$binary" "$@"
}

# cases, grade, explain, practice and compare: the tools beside the programs.
run_tool() {
  local binary="$tooldir/osdemo-$1"
  [ -x "$binary" ] || { say "the $1 tool is not part of this build ($binary is missing)"; exit 1; }
  shift
  exec "$binary" "$@"
}

# The subcommands, "name|arguments|where|what it does": where is "tool" for
# the tools beside the programs (run_tool), "clone" for those that work only
# in a clone of the source, which the installed osdemo names and refuses, and
# "any" for the rest. Both front doors dispatch from here.
subcommands=(
  "list||any|the programs, one line each"
  "cases|NAME ...|tool|write seeded test cases for a program (cases --help)"
  "grade|DIR -- PROGRAM [ARGS...]|tool|grade a student's program against such cases"
  "explain|[--json FILE] [--svg FILE] [--ascii] NAME [ARGS...]|tool|run a program, then explain the run step by step"
  "practice|TOPIC|tool|solve seeded problems, each answer checked (practice --list)"
  "compare|FAMILY [ARGS...]|tool|the textbook policies side by side (sched, paging, disk, deadlock, translate, alloc)"
  "test|[PRESET]|clone|build and run every test (PRESET: release, debug or sanitize)"
  "fuzz|[ARGS...]|clone|run the fuzzers (fuzz/run)"
  "web|[ARGS...]|clone|build the browser edition (web/build)"
)

# Whether subcommand "$1" is one of the table's of place "$2".
subcommand_is() {
  local entry
  for entry in "${subcommands[@]}"; do
    [[ $entry == "$1|"*"|$2|"* ]] && return 0
  done
  return 1
}
is_tool() { subcommand_is "$1" tool; }
is_clone_only() { subcommand_is "$1" clone; }

refuse_clone_only() {
  say "osdemo $1 works in a clone of the source, as ./osdemo $1 there"
  exit 2
}

# One line of the usage text: the command, then what it does, on a line of
# its own when the command is long.
usage_line() {
  local command=$1 text=$2
  if ((${#command} > 22)); then
    printf '%s\n%24s%s\n' "$command" "" "$text"
  else
    printf '%-24s%s\n' "$command" "$text"
  fi
}

usage() {
  local entry name arguments where text
  {
    usage_line "osdemo" "list the programs and run the one chosen"
    usage_line "osdemo NAME [ARGS...]" "run one program in the current directory"
    usage_line "osdemo NAME --help" "what the program teaches, its dialogue, a run to try"
    for entry in "${subcommands[@]}"; do
      IFS='|' read -r name arguments where text <<<"$entry"
      [ "$where" = clone ] && text="in a clone: $text"
      usage_line "osdemo $name${arguments:+ $arguments}" "$text"
    done
    usage_line "osdemo --version | -v" "the version"
    usage_line "osdemo --help | -h | help" "this text"
  } | sed '1s/^/usage: /; 2,$s/^/       /'
  echo "Programs run in the current directory; in a clone a missing or stale build is made first."
}

# The answers that need no build: help, version, list, a program's summary.
# Returns 1 for every other command line.
answer_at_once() {
  case "${1-}" in
    -h | --help | help) usage ;;
    -v | --version) echo "osdemo $version" ;;
    list) list_programs ;;
    *)
      [ $# -eq 2 ] && [[ $2 == -h || $2 == --help ]] && is_program "$1" || return 1
      # The runs to try name the command as it is typed here.
      summary "$1" | sed -E "/^(Try|Usage):/ s|(^\| )osdemo |\1$invocation |"
      ;;
  esac
}
