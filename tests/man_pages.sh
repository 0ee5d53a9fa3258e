#!/usr/bin/env bash
# The three man pages as built: no mandoc warning or style message, and no
# source line over 80 bytes, also where mandoc lets it pass (unfilled text).
#   tests/man_pages.sh MAN_DIR
set -uo pipefail
export LC_ALL=C  # awk counts bytes
bad=0
for page in "$1"/vexoedit.1 "$1"/vexoedit-headless.1 "$1"/vexolevel.1; do
  mandoc -Tlint -W style "$page" || bad=1
  awk -v f="$page" 'length($0) > 80 { print f ":" FNR ": line of " length($0) " bytes"; bad = 1 } END { exit bad }' "$page" || bad=1
done
exit $bad
