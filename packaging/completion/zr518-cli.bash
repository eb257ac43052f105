# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for zr518-cli
# The commands and their options are taken from the program's own --help, so a new command or
# option completes without touching this file. Values: band codes for --band, the system's
# serial ports and "sim:" for --port (-p), data files (.dat) and channel lists (.csv) for file
# names, each as the command's synopsis names it (--output (-o) of export-csv is a FILE.csv).

_zr518_cli_commands() {
  "$1" --help 2>/dev/null | sed -n 's/^  [^ ]*zr518-cli \([a-z][a-z0-9-]*\).*/\1/p' | sort -u
}

# The commands of a group ("deviation" has read, write and show).
_zr518_cli_subcommands() {
  "$1" --help 2>/dev/null | sed -n "s/^  [^ ]*zr518-cli $2 \([a-z][a-z0-9-]*\).*/\1/p" | sort -u
}

# The first line of "COMMAND --help" is its synopsis; the options are the --words in it. A
# command of a group is two words, passed as one ("deviation read").
_zr518_cli_options() {
  # shellcheck disable=SC2086
  "$1" $2 --help 2>/dev/null | head -n 1 | grep -o -- '--[a-z][a-z0-9-]*' | sort -u
}

# The synopsis's name for an option's value ("--output FILE.csv" gives FILE.csv).
_zr518_cli_placeholder() {
  # shellcheck disable=SC2086
  "$1" $2 --help 2>/dev/null | head -n 1 | grep -o -- "$3 [^] []*" | head -n 1 | cut -d ' ' -f 2
}

# The serial ports the system reports, as the program's port menu lists them: USB and ACM
# adapters and the on-board ports whose UART is really there (a ttyS of type 0 has none), their
# stable names under /dev/serial/by-id, the pseudo-terminals a zr518-radio-sim serves on, and
# "sim:". ZR518_COMPLETION_ROOT stands for / in the tests.
_zr518_cli_ports() {
  local root=${ZR518_COMPLETION_ROOT-} tty name type device
  for tty in "$root"/sys/class/tty/*; do
    name=${tty##*/}
    [[ -e $tty/device && -e $root/dev/$name ]] || continue
    if [[ -r $tty/type ]]; then
      read -r type <"$tty/type" || type=0
      [[ $type != 0 ]] || continue
    fi
    printf '/dev/%s\n' "$name"
  done
  for device in "$root"/dev/serial/by-id/* "$root"/dev/pts/[0-9]*; do
    [[ -e $device ]] && printf '%s\n' "${device#"$root"}"
  done
  printf '%s\n' sim:
}

_zr518_cli() {
  local cur prev words cword split
  _init_completion -s -n : || return

  local program=${words[0]}
  if ((cword == 1)); then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$(_zr518_cli_commands "$program")" -- "$cur"))
    fi
    return
  fi
  local command=${words[1]}
  local subcommands
  subcommands=$(_zr518_cli_subcommands "$program" "$command")
  if [[ -n $subcommands ]]; then
    if ((cword == 2)); then
      COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
      return
    fi
    command="$command ${words[2]}"
  fi

  # The short options stand for their long ones.
  local option=$prev
  case $prev in
    -o) option=--output ;;
    -p) option=--port ;;
  esac

  case $option in
    --band)
      COMPREPLY=($(compgen -W '0 1 2 3 4' -- "$cur"))
      return
      ;;
    --ports)
      COMPREPLY=($(compgen -W 'auto' -- "$cur"))
      return
      ;;
    --backup-dir)
      _filedir -d
      return
      ;;
    --report)
      _filedir '@(csv|json)'
      return
      ;;
    --port | --from-port)
      COMPREPLY=($(compgen -W "$(_zr518_cli_ports)" -- "$cur"))
      __ltrim_colon_completions "$cur"
      return
      ;;
    --*)
      case $(_zr518_cli_placeholder "$program" "$command" "$option") in
        *.dat) _filedir dat ;;
        *.csv) _filedir csv ;;
        *FILE*) _filedir ;;
        *) ;; # a number or a text: nothing to offer
      esac
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_zr518_cli_options "$program" "$command")" -- "$cur"))
    return
  fi

  if [[ $command == import-csv ]]; then
    _filedir '@(dat|csv)'
  else
    _filedir dat
  fi
}
complete -F _zr518_cli zr518-cli
