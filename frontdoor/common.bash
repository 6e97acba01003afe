# The part of the front door shared by ./osdemo in a clone and the installed
# osdemo: the list of programs, the menu, and running a program or a tool.
# The including script sets programdir (where the sixteen programs are),
# tooldir (osdemo-cases, osdemo-grade) and version.
# shellcheck shell=bash disable=SC2154

programs=(
  "inorder|first-come-first-served scheduling: waiting times in the order typed"
  "burstord|shortest-job-first scheduling: starting, end and waiting times"
  "slicer|round robin with a quantum of 4: slices folded back into waiting times"
  "turnque|round robin with arrival times and a typed quantum"
  "agedpg|first-in-first-out page replacement in three frames: faults and ratio"
  "stalepg|least-recently-used page replacement in three frames: faults and ratio"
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

unknown_name() {
  say "no program named '$(quote "$1")' (osdemo list shows them)"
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
    if [[ $choice =~ ^[0-9]+$ ]] && ((10#$choice >= 1 && 10#$choice <= ${#programs[@]})); then
      choice=${programs[10#$choice - 1]%%|*}
    fi
    is_program "$choice" && break
    say "no program named '$(quote "$choice")'"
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

# cases, grade and practice: the tools beside the programs.
run_tool() {
  local binary="$tooldir/osdemo-$1"
  [ -x "$binary" ] || { say "the $1 tool is not part of this build ($binary is missing)"; exit 1; }
  shift
  exec "$binary" "$@"
}

usage() {
  cat <<EOF
usage: osdemo                  list the programs and run the one chosen
       osdemo NAME [ARGS...]   run one program in the current directory
       osdemo list             the programs, one line each
       osdemo cases NAME ...   write seeded test cases for a program (cases --help)
       osdemo grade DIR -- PROGRAM [ARGS...]
                               grade a student's program against such cases
       osdemo practice TOPIC   solve seeded problems, each answer checked (practice --list)
       osdemo --version        the version
       osdemo --help           this text
EOF
}
