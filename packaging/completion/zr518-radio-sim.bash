# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for zr518-radio-sim: the options of its --help, and their values: data files
# (.dat) for --image and --save, any file for --record, band codes, the radio's baud rate and
# the fault kinds (the test packaging_completion checks them against the simulator).

_zr518_radio_sim_faults='silence garbage short refuse refuse-write wrong-ident break hangup flip wrong-address
  wrong-header wrong-length bad-checksum forget chatter'

_zr518_radio_sim() {
  local cur prev words cword
  # "@" (a fault's row) does not end a word here.
  _init_completion -n @ || return

  case $prev in
    --image | --save)
      _filedir dat
      return
      ;;
    --record)
      _filedir
      return
      ;;
    --band)
      COMPREPLY=($(compgen -W '0 1 2 3 4' -- "$cur"))
      return
      ;;
    --baud)
      COMPREPLY=($(compgen -W '9600' -- "$cur"))
      return
      ;;
    --fault)
      # KIND[@ROW][*TIMES]: the kind completes, row and count are the user's.
      [[ $cur == *[@*]* ]] || COMPREPLY=($(compgen -W "$_zr518_radio_sim_faults" -- "$cur"))
      return
      ;;
    --ident)
      return
      ;;
  esac

  local options
  options=$("${words[0]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
  COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _zr518_radio_sim zr518-radio-sim
