#!/usr/bin/env bash
# CI builds in folders of its own: a CI run in build/ with WERROR switched would reconfigure the
# build/ of `make test` and recompile the whole tree, there and again at the next `make test`.
# Checked on the commands make would run for every make line of .ci/run (nothing is run).
set -euo pipefail
cd "$(dirname "$0")/../.."
status=0
while read -r line; do
  read -ra args <<<"${line#make }"
  commands=$(make --no-print-directory -n "${args[@]}" JOBS=1)
  if grep -qE -- '(-B|--build) build( |$)' <<<"$commands" || grep -qE '^cd build( |$)' <<<"$commands"; then
    echo "\"$line\" of .ci/run builds in build/:"
    echo "$commands"
    status=1
  fi
done < <(grep -E '^make ' .ci/run)
exit "$status"
