# bash completion for dirka and dirka-across.
# Option letters after / or -, the long options after --, device names and file names after },
# directory names for the path; after a lone -- every word but a device is a path.
# The help letter ? is not offered: a completed /? is a wildcard to the shell, and /H shows the
# same help screen.

_dirka_option_letters=(H N S D E O A T R P C I K X 1 2 3 4 5 6)
_dirka_devices=(PRN NUL CON LPT1 LPT2 LPT3)
_dirka_long_options=(--help --version --settings --whole --)

_dirka() {
  local cur=${COMP_WORDS[COMP_CWORD]} letter device upper candidate name word
  COMPREPLY=()
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    if [[ $word == -- && $cur != '}'* ]]; then
      compopt -o filenames
      while IFS= read -r candidate; do COMPREPLY+=("$candidate"); done < <(compgen -d -- "$cur")
      return
    fi
  done
  case $cur in
    '}'*)
      name=${cur#\}}
      name=${name//\\/}
      upper=${name^^}
      for device in "${_dirka_devices[@]}"; do
        [[ $device == "$upper"* ]] && COMPREPLY+=("}$device")
      done
      while IFS= read -r candidate; do
        [[ -d $candidate ]] && candidate+=/
        COMPREPLY+=("}$(printf '%q' "$candidate")")
      done < <(compgen -f -- "$name")
      ;;
    --*)
      for candidate in "${_dirka_long_options[@]}"; do
        [[ $candidate == "$cur"* ]] && COMPREPLY+=("$candidate")
      done
      ;;
    [-/]*)
      # A group of option letters gets one more letter; an absolute path gets directory names.
      upper=${cur^^}
      if [[ $upper =~ ^[-/][?HNSDEOATRPCIKX1-6]*$ ]]; then
        for letter in "${_dirka_option_letters[@]}"; do
          [[ ${upper:1} == *"$letter"* ]] || COMPREPLY+=("$cur$letter")
        done
      fi
      if [[ $cur == /?* ]]; then
        while IFS= read -r candidate; do
          COMPREPLY+=("$(printf '%q' "$candidate")/")
        done < <(compgen -d -- "${cur//\\/}")
      fi
      ;;
    *)
      compopt -o filenames
      while IFS= read -r candidate; do COMPREPLY+=("$candidate"); done < <(compgen -d -- "$cur")
      return
      ;;
  esac
  # A directory is completed up to its slash, so the next name can follow at once.
  if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]]; then compopt -o nospace; fi
}

complete -F _dirka dirka dirka-across
