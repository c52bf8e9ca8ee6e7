#!/usr/bin/env bash
# Checks the layering of the source tree: includes only run downward
# (app -> gui -> base -> platform; platform/ui -> platform/os -> platform/rtl), no Qt header
# stands below the Qt layer (platform/rtl, platform/os) or in the base library, and the test
# folders mirror source folders. Prints every violation and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# One pass over every include line of the layers' sources.
git grep -n -E '^[[:space:]]*#[[:space:]]*include' -- \
  'platform/*.h' 'platform/*.cpp' 'base/*.h' 'base/*.cpp' 'gui/*.h' 'gui/*.cpp' 'app/*.h' 'app/*.cpp' |
  awk '
    # The rank of a layer: a file may include only from layers of its own rank or lower.
    function rank(path) {
      if (path ~ /^platform\/rtl\//) return 0
      if (path ~ /^platform\/os\//) return 1
      if (path ~ /^platform\/ui\//) return 2
      if (path ~ /^base\//) return 3
      if (path ~ /^gui\//) return 4
      if (path ~ /^app\//) return 5
      return -1
    }
    {
      split($0, part, ":")
      file = part[1]; line = part[2]
      text = substr($0, length(file) + length(line) + 3)
      own = rank(file)
      qtFree = own == 0 || own == 1 || own == 3
      if (match(text, /"[^"]+"/)) {
        target = substr(text, RSTART + 1, RLENGTH - 2)
        theirs = rank(target)
        if (theirs > own) { print "check-tree: " file ":" line " includes " target " from a higher layer"; bad++ }
        else if (qtFree && theirs == 2) { print "check-tree: " file ":" line " includes the Qt layer'"'"'s " target; bad++ }
      } else if (qtFree && match(text, /<Q[A-Za-z]*(\/[^>]*)?>/)) {
        print "check-tree: " file ":" line " includes the Qt header " substr(text, RSTART, RLENGTH); bad++
      }
    }
    END { exit bad > 0 }
  ' || status=1

# Test folders mirror source folders (tests/platform/ui for platform/ui, not tests/platform_ui).
while IFS= read -r dir; do
  rel=${dir#tests/}
  case "$rel" in support | support/* | fixtures | fixtures/*) continue ;; esac
  if [ ! -d "$rel" ]; then
    echo "check-tree: $dir mirrors no source folder ($rel does not exist)"
    status=1
  fi
done < <(git ls-files 'tests/*/*.cpp' 'tests/*/*.h' | sed 's|/[^/]*$||' | sort -u)

[ "$status" -eq 0 ] && echo "check-tree: ok"
exit "$status"
