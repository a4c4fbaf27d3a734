# Drives zsh's completion of net_tree as a user at the prompt does: an interactive zsh on a
# pseudo-terminal runs SETUP (what a ~/.zshrc has before compinit: the fpath of the completion)
# and compinit, then gets each line of standard input typed after its prompt, and a Tab.
# compadd is wrapped there to write what it adds to a file in SCRATCH; for each line, one line
# out: what was offered, sorted, blank-separated.
#
#   zsh -f tests/completion_zsh_driver.zsh SETUP RUN_DIR SCRATCH <LINES
zmodload zsh/zpty || exit 77
setup=$1 run_dir=$2 scratch=$3
offered=$scratch/offered

# The child's output, read as it comes so that it never waits for the pseudo-terminal.
drain() {
  local text
  while zpty -rt shell text; do :; done
}

# Waits at most ten seconds for the child to add `mark` to the file of offers.
await() {
  local mark=$1 attempt
  for attempt in {1..200}; do
    drain
    [[ -f $offered && $(<$offered) == *$'\n'$mark* ]] && return 0
    sleep 0.05
  done
  print -r -- "FAIL: zsh gave no answer within ten seconds (waiting for $mark)" >&2
  return 1
}

zpty shell zsh -f -i || exit 1
{
  zpty -w shell "PS1='' PS2='' RPS1=''"
  zpty -w shell "$setup"
  zpty -w shell "autoload -Uz compinit && compinit -u -D; cd ${(q)run_dir}"
  # What compadd adds, one a line; a call that only fills arrays (-O, -A, -D) adds nothing.
  zpty -w shell 'compadd() {
    if (( ${argv[1,(i)(-|--)][(I)-[OAD]*]} )); then builtin compadd "$@"; return; fi
    local -a hits; builtin compadd -A hits "$@"
    (( $#hits )) && print -rl -- $hits >>'"${(q)offered}"'
    builtin compadd "$@"
  }'
  zpty -w shell 'complete_and_mark() { zle complete-word; print -r -- "<done>" >>'"${(q)offered}"'; }'
  zpty -w shell 'zle -N complete_and_mark && bindkey "^I" complete_and_mark'
  zpty -w shell 'print -r -- $'"'"'\n<ready>'"'"' >>'"${(q)offered}"
  await '<ready>' || exit 1
  while IFS= read -r line; do
    print -n >|$offered
    print -rn -- $'\n' >>$offered
    # The line, a Tab, and then Ctrl-U to clear it for the next one.
    zpty -w -n shell "$line"$'\t'
    await '<done>' || exit 1
    zpty -w -n shell $'\C-u'
    typeset -a words=(${(f)"$(<$offered)"})
    words=(${(u)${(o)words:#(|<done>)}})
    print -r -- "${(j: :)words}"
  done
} always {
  zpty -d shell
}
