#!/usr/bin/env bash
# An install under ~/.local, as the README's quick start has it, in a home of the scratch's own:
# zsh with the one fpath line that the README gives for ~/.zshrc, and fish with nothing added,
# complete net_tree from the installed files. A shell is skipped where it is missing or where
# the build puts its completion elsewhere than under the prefix.
#
#   tests/local_install.sh BUILD_DIR README ZSH_COMPLETION_DIR FISH_COMPLETION_DIR
set -u
build_dir=$1
readme=$2
zsh_dir=$3
fish_dir=$4
source "$(dirname "$0")/e2e/harness.sh"

# The prefix is the user's ~/.local; staged below the scratch, so that whatever the build
# installs at an absolute path stays there too.
home=$scratch/home
staged_home=$scratch/staging$home
mkdir -p "$staged_home" "$scratch/run"
DESTDIR=$scratch/staging cmake --install "$build_dir" --prefix "$home/.local" \
  >"$scratch/install.log" || { fail "cmake --install: $(cat "$scratch/install.log")"; exit 1; }
home=$staged_home

tested=0
if ! command -v zsh >/dev/null; then
  echo "zsh: not installed"
elif [[ "$zsh_dir" == /* ]]; then
  echo "zsh: its completion is installed at $zsh_dir, not under the prefix"
else
  tested=1
  # The line for the default directory, share/zsh/site-functions, or for the build's own.
  zshrc_lines=$(sed -n '/^```zsh$/,/^```$/p' "$readme" | grep '^fpath=' |
    sed "s|/share/zsh/site-functions |/$zsh_dir |")
  if [ "$(wc -l <<<"$zshrc_lines")" -ne 1 ] || [ -z "$zshrc_lines" ]; then
    fail "the README gives not one fpath line for ~/.zshrc: [$zshrc_lines]"
  else
    offered=$(echo 'net_tree --fo' | HOME=$home timeout 60 zsh -f \
      "$(dirname "$0")/completion_zsh_driver.zsh" "$zshrc_lines" "$scratch/run" "$scratch")
    [ "$offered" == "--format" ] || fail "zsh with [$zshrc_lines] offers [$offered], not [--format]"
  fi
fi
if ! command -v fish >/dev/null; then
  echo "fish: not installed"
elif [ "$fish_dir" != share/fish/vendor_completions.d ]; then
  echo "fish: its completion is installed in $fish_dir, not where fish looks under ~/.local"
else
  tested=1
  # fish loads a command's completion once the command is on PATH.
  offered=$(cd "$scratch/run" && env -u XDG_DATA_HOME -u XDG_DATA_DIRS HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" PATH="$home/.local/bin:$PATH" timeout 60 \
    fish -c 'complete -C "net_tree --fo"' | cut -f 1)
  [ "$offered" == "--format" ] || fail "fish offers [$offered], not [--format]"
fi
if [ "$tested" -eq 0 ]; then
  echo "skipped: no shell to try"
  exit 77
fi
[ -x "$home/.local/bin/net_tree" ] || fail "no net_tree installed in ~/.local/bin"
"$home/.local/bin/net_tree" --version >/dev/null || fail "the installed net_tree --version failed"
exit "$failures"
