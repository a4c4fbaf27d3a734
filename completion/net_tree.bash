# bash completion for net_tree                                               -*- shell-script -*-
# Installed as share/bash-completion/completions/net_tree, where bash-completion loads it the
# first time net_tree is completed; or source it from ~/.bashrc.

# Every option, one a line; one that takes its value after "=" ends in "=". A new option needs
# only its line here: its value is then completed with nothing, unless _net_tree says otherwise.
_net_tree_options=(
  -C --directory=
  --check
  --diff=
  --node=
  --textconv
  --format=
  --title=
  --label=
  --encoding=
  --capacity=
  --charset=
  --color=
  --dot-names
  --no-listing
  -h --help
  --version
)
# The reviews exclude each other: once one is given, none of them is offered again.
_net_tree_reviews=(--check --diff= --node= --textconv)

# Whether the word is an option that takes a value: -C, or a long one (bash gives "--diff" of
# "--diff=x" as a word of its own).
_net_tree_takes_value() {
  [ "$1" == -C ] || [[ " ${_net_tree_options[*]} " == *" $1= "* ]]
}

# Sets REPLY to the word as the shell will give it to net_tree, its quotes and backslashes
# taken away and a leading ~ expanded; a word that could run something when evaluated stays as
# it is.
_net_tree_dequote() {
  REPLY=$1
  [[ "$1" == *[\$\`\;\&\|\<\>\(\)\{\}]* || "$1" == *$'\n'* ]] && return
  eval "REPLY=$1" 2>/dev/null || REPLY=$1
}

# Sets _net_tree_run_dir and _net_tree_review_given of the caller from the words before the one
# being completed: the directory that the -C options so far lead to, as the program opens a
# relative OLD of --diff there (empty for the current one, else ending in "/"); and whether one
# of the reviews came.
_net_tree_scan_words() {
  _net_tree_run_dir=""
  _net_tree_review_given=""
  local i=1 word value REPLY
  while [ "$i" -lt "$COMP_CWORD" ]; do
    word=${COMP_WORDS[i]}
    value=""
    if [[ "$word" == -C?* ]]; then
      value=${word#-C}
    elif _net_tree_takes_value "$word"; then
      # "--diff=x" comes as "--diff" "=" "x", "-C x" as "-C" "x".
      [ "${COMP_WORDS[i + 1]-}" == "=" ] && i=$((i + 1))
      i=$((i + 1))
      [ "$i" -lt "$COMP_CWORD" ] && value=${COMP_WORDS[i]}
    fi
    case $word in
      -C | -C?* | --directory)
        _net_tree_dequote "$value"
        value=$REPLY
        [[ "$value" == /* ]] && _net_tree_run_dir=""
        [ -n "$value" ] && _net_tree_run_dir+=${value%/}/ ;;
      --check | --diff | --node | --textconv)
        _net_tree_review_given=yes ;;
    esac
    i=$((i + 1))
  done
}

# The files of `cur` as seen from the run directory, directories marked with "/".
_net_tree_old_lists() {
  local dir=$_net_tree_run_dir name
  [[ "$cur" == [/~]* ]] && dir=""
  compopt -o filenames 2>/dev/null
  if [ -z "$dir" ]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  else
    COMPREPLY=()
    while IFS= read -r name; do
      # readline marks a directory itself only where the name is one here as well.
      [ -d "$dir$name" ] && [ ! -d "$name" ] && name+=/
      COMPREPLY+=("$name")
    done < <(cd -- "$dir" 2>/dev/null && compgen -f -- "$cur")
    [ "${#COMPREPLY[@]}" -eq 1 ] && [[ "${COMPREPLY[0]}" == */ ]] && compopt -o nospace 2>/dev/null
  fi
  # "-" reads the old list from standard input.
  [[ "-" == "$cur"* ]] && COMPREPLY+=("-")
}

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
  local _net_tree_run_dir _net_tree_review_given
  _net_tree_scan_words

  case $prev in
    -C | --directory)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W "json dot html" -- "$cur")
      return ;;
    --encoding)
      mapfile -t COMPREPLY < <(compgen -W "cp437 utf-8" -- "$cur")
      return ;;
    --charset)
      mapfile -t COMPREPLY < <(compgen -W "utf-8 cp437 ascii" -- "$cur")
      return ;;
    --color)
      mapfile -t COMPREPLY < <(compgen -W "auto always never" -- "$cur")
      return ;;
    --diff)
      _net_tree_old_lists
      return ;;
  esac
  if _net_tree_takes_value "$prev"; then
    # A value with nothing to offer: a node number, a text.
    COMPREPLY=()
    return
  fi

  if [[ "$cur" == -* ]]; then
    local offered=() option
    for option in "${_net_tree_options[@]}"; do
      [ -n "$_net_tree_review_given" ] && [[ " ${_net_tree_reviews[*]} " == *" $option "* ]] &&
        continue
      offered+=("$option")
    done
    mapfile -t COMPREPLY < <(compgen -W "${offered[*]}" -- "$cur")
    # An option that takes its value after "=" goes on without a blank.
    [ "${#COMPREPLY[@]}" -eq 1 ] && [[ "${COMPREPLY[0]}" == *= ]] && compopt -o nospace 2>/dev/null
  fi
}
complete -F _net_tree net_tree
