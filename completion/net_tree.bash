# bash completion for net_tree                                               -*- shell-script -*-
# Installed as share/bash-completion/completions/net_tree, where bash-completion loads it the
# first time net_tree is completed; or source it from ~/.bashrc.

_net_tree() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "=" breaks words in bash: "--format=js" comes as "--format" "=" "js".
  if [ "$cur" == "=" ]; then
    cur=""
  elif [ "$prev" == "=" ] && [ "$COMP_CWORD" -gt 1 ]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W "json dot html" -- "$cur")
      return ;;
    --diff)
      # The old node list, or "-" for standard input.
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      [[ "-" == "$cur"* ]] && COMPREPLY+=("-")
      return ;;
    --node)
      # A node number: nothing to offer.
      COMPREPLY=()
      return ;;
  esac

  if [[ "$cur" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "-C --directory= --check --format= --diff= --node=
      --dot-names --no-listing -h --help --version" -- "$cur")
    # An option that takes its value after "=" goes on without a blank.
    [ "${#COMPREPLY[@]}" -eq 1 ] && [[ "${COMPREPLY[0]}" == *= ]] && compopt -o nospace 2>/dev/null
  fi
}
complete -F _net_tree net_tree
