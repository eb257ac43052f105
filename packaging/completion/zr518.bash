# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for zr518, the desktop program: its options and data files (.dat). The options
# are listed here rather than asked of the program (starting Qt for every Tab is slow); the test
# packaging_completion compares them with "zr518 --help".

_zr518() {
  local cur prev words cword
  _init_completion || return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--help --help-all --version --service' -- "$cur"))
    return
  fi
  _filedir dat
}
complete -F _zr518 zr518
