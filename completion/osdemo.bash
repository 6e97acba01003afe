# bash completion for osdemo: the program names and the subcommands that
# `osdemo --help` lists first (not those that work in a clone only), program
# names after `osdemo cases`, options and program names after `osdemo explain`,
# the topics after `osdemo practice`, the families after `osdemo compare` and
# each family's options and policies, then file names where a program or tool
# takes them and after < and >.
_osdemo_programs() {
  command osdemo list 2>/dev/null | cut -d' ' -f1
}

# Every word that can follow osdemo: the programs, then each alternative of
# the usage lines ("osdemo --help | -h | help"), placeholders in capitals left
# out, and the commands that work in a clone only.
_osdemo_commands() {
  _osdemo_programs
  command osdemo --help 2>/dev/null | grep -v '  in a clone: ' |
    sed -n 's/^\(usage:\)\{0,1\} *osdemo \(.*\)$/\2/p' | sed 's/  .*//' |
    tr '|' '\n' | awk '$1 ~ /^[a-z-]/ { print $1 }'
}

# The first word of each line of a tool's list (practice's topics), or of
# the lines of its help after "Subcommands:" (compare's families).
_osdemo_practice_topics() {
  command osdemo practice --list 2>/dev/null | awk '{ print $1 }'
}
_osdemo_compare_families() {
  command osdemo compare --help 2>/dev/null | awk 'listed && $1 { print $1 } /^Subcommands:/ { listed = 1 }'
}

# A family's options, and the policies its --policies help names ("by name:
# fcfs, sjf, ... (default: ...)").
_osdemo_compare_options() {
  command osdemo compare "$1" --help 2>/dev/null | awk '$1 ~ /^--/ { print $1 }'
}
_osdemo_compare_policies() {
  command osdemo compare "$1" --help 2>/dev/null |
    sed -n 's/.*--policies .*by name: \(.*\) (default.*/\1/p' | tr -d ',' | tr ' ' '\n'
}

_osdemo() {
  local word=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
  case $previous in
    '<' | '>' | '>>' | '<>')
      mapfile -t COMPREPLY < <(compgen -f -- "$word")
      return
      ;;
  esac
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_commands)" -- "$word")
    return
  fi
  case ${COMP_WORDS[1]} in
    cases)
      if [ "$COMP_CWORD" -eq 2 ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_programs)" -- "$word")
      else
        mapfile -t COMPREPLY < <(compgen -f -- "$word")
      fi
      ;;
    dupargs) [ "$COMP_CWORD" -le 3 ] && mapfile -t COMPREPLY < <(compgen -f -- "$word") ;;
    grade) mapfile -t COMPREPLY < <(compgen -f -- "$word") ;;
    practice) mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_practice_topics)" -- "$word") ;;
    compare)
      if [ "$COMP_CWORD" -eq 2 ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_compare_families)" -- "$word")
      elif [ "$previous" = --policies ]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_compare_policies "${COMP_WORDS[2]}")" -- "$word")
      elif [[ $word == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_osdemo_compare_options "${COMP_WORDS[2]}")" -- "$word")
      else
        mapfile -t COMPREPLY < <(compgen -f -- "$word")
      fi
      ;;
    explain)
      if [ "$previous" = --json ] || [ "$previous" = --svg ]; then
        mapfile -t COMPREPLY < <(compgen -f -- "$word")
      else
        mapfile -t COMPREPLY < <(compgen -W "--json --svg --ascii $(_osdemo_programs)" -- "$word")
      fi
      ;;
  esac
}
complete -o filenames -F _osdemo osdemo
