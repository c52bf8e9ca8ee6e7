#!/usr/bin/env bash
# `make run` is a newcomer's first command: it builds the program and what the program needs,
# not the tests and benchmarks. Checked on the commands make would run (nothing is run).
set -euo pipefail
cd "$(dirname "$0")/../.."
commands=$(make --no-print-directory -n run BUILD=build-unused JOBS=1)
builds=$(grep -E 'cmake --build' <<<"$commands" || true)
if [ "$(grep -c . <<<"$builds")" != 1 ] || ! grep -qE -- '--target hourvane( |$)' <<<"$builds"; then
  echo "make run builds more than the program:"
  echo "$commands"
  exit 1
fi
