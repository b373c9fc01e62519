#!/usr/bin/env bash
# Dependencies point one way: kit never includes app; app/resources includes nothing of app but
# itself; app/Library includes only itself and app/resources (features register their screens by
# name, and Library asks for them by name). The features stand in layers: questions/ at the bottom,
# discovery/ on it, people/ on both; a lower feature opens a higher one's screen by name too. Only
# the top (AppDelegate, Main/, main.cpp) includes any of them. Prints every offending include and
# fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# folder, the app/ folders it may include, why
check() {
  local folder=$1 allowed=$2 rule=$3
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]app/' "$folder" \
    | grep -vE "[<\"]app/($allowed)/" || true)
  if [ -n "$found" ]; then
    while IFS=: read -r file number text; do
      echo "check-includes: $file:$number: $(echo "$text" | sed 's/^[[:space:]]*//') ($rule)" >&2
    done <<<"$found"
    status=1
  fi
}

check kit '' 'kit never includes app'
check app/resources 'resources' 'resources include nothing of app but themselves'
check app/Library 'Library|resources' 'Library never includes a feature folder or the app top'
check app/questions 'questions|Library|resources' 'questions is the bottom feature: it opens the others by name'
check app/discovery 'discovery|questions|Library|resources' 'discovery opens people by name'
check app/people 'people|discovery|questions|Library|resources' 'people never includes the app top'

exit $status
