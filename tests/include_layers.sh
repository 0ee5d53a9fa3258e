#!/usr/bin/env bash
# Fails when a folder includes a header from its own level or above, other
# than itself: each folder may use only the folders listed after it.
#   tests/include_layers.sh [SOURCE_DIR]
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2
declare -A below=(
  [platform]=""
  [model]=""
  [levelfile]="platform model"
  [render]="platform model"
  [propedit]="render platform model"
  [core]="propedit levelfile render platform model"
  [app]="core propedit levelfile render platform model"
)
bad=0
for folder in "${!below[@]}"; do
  while IFS=: read -r file line text; do
    used=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"$text")
    [[ -z $used || $used == "$folder" || " ${below[$folder]} " == *" $used "* ]] && continue
    echo "$file:$line: $folder/ may not include $used/: $text"
    bad=1
  done < <(grep -rn --include='*.h' --include='*.cpp' '#[[:space:]]*include[[:space:]]*"' "$folder")
done
exit $bad
