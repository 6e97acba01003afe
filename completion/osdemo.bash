# bash completion for osdemo: the program names and subcommands first, then
# file names where a program or tool takes them.
_osdemo() {
  local word=${COMP_WORDS[COMP_CWORD]}
  if [ "$COMP_CWORD" -eq 1 ]; then
    local names
    names="$(command osdemo list 2>/dev/null | cut -d' ' -f1) list cases grade --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$names" -- "$word")
    return
  fi
  case ${COMP_WORDS[1]} in
    dupargs) [ "$COMP_CWORD" -le 3 ] && mapfile -t COMPREPLY < <(compgen -f -- "$word") ;;
    cases | grade) mapfile -t COMPREPLY < <(compgen -f -- "$word") ;;
  esac
}
complete -o filenames -F _osdemo osdemo
