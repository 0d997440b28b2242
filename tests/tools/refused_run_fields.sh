#!/bin/sh
# A scenario whose run fields are of the wrong form is refused (exit 66, the field named) and
# leaves no data folder behind in the temporary directory.
# usage: refused_run_fields.sh STAGEWALKER
game="$1"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
failed=0
check() {  # check FIELD-JSON WORDS-EXPECTED-ON-STDERR
  printf '{%s, "steps": [{"do": "frames", "count": 1}]}\n' "$1" >"$work/case.json"
  out=$(TMPDIR="$work/tmp" "$game" --test "$work/case.json" 2>&1)
  rc=$?
  left=$(ls -A "$work/tmp")
  if [ $rc -ne 66 ] || ! printf '%s' "$out" | grep -qF "$2" || [ -n "$left" ]; then
    echo "FAILED: {$1}: exit $rc, wanted 66 and \"$2\"; left in the temporary folder: ${left:-nothing}"
    printf '%s\n' "$out" | tail -3
    failed=1
    rm -rf "$work/tmp"/* "$work/tmp"/.[!.]* 2>/dev/null
  fi
}
check '"stage": "x"' '"stage" needs MAJOR.MINOR'
check '"stage": 1.13' '"stage" needs MAJOR.MINOR'
check '"seed": -1' '"seed" needs a whole number'
check '"clock": "noon"' '"clock" needs seconds since 1970'
check '"scene": 2' '"scene" needs a scene name'
check '"files": {"../outside.txt": "x"}' 'is not a text inside the data folder'
exit $failed
