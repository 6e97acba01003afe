# bash completion for osdemo: the program names and the subcommands that
# `osdemo --help` lists first, program names after `osdemo cases`, options and
# program names after `osdemo explain`, then file
# names where a program or tool takes them and after < and >.
_osdemo_programs() {
  command osdemo list 2>/dev/null | cut -d' ' -f1
}

# Every word that can follow osdemo: the programs, then each alternative of
# the usage lines ("osdemo --help | -h | help"), placeholders in capitals left out.
_osdemo_commands() {
  _osdemo_programs
  command osdemo --help 2>/dev/null |
    sed -n 's/^\(usage:\)\{0,1\} *osdemo \(.*\)$/\2/p' | sed 's/  .*//' |
    tr '|' '\n' | awk '$1 ~ /^[a-z-]/ { print $1 }'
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
