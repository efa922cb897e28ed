#!/bin/bash
# Fails when a folder includes a folder above it. The layers, bottom first:
#   base -> settings -> capture, imaging -> controls -> output -> settings_ui, update -> app
# base/ includes nothing of the program outside base/; resources/ (ids and texts) may be
# included everywhere. Prints every offending include line.
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
declare -A level=([base]=0 [settings]=1 [capture]=2 [imaging]=2 [controls]=3 [output]=4 [settings_ui]=5 [update]=5 [app]=6)
status=0
for folder in "${!level[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r line; do
        file="${line%%:*}"
        rest="${line#*:}"; number="${rest%%:*}"; text="${rest#*:}"
        target="$(sed -E 's/.*#include[[:space:]]+"([^/"]+)\/.*/\1/' <<<"$text")"
        [ "$target" = "resources" ] && continue
        [ -z "${level[$target]+x}" ] && continue
        if [ "${level[$target]}" -gt "${level[$folder]}" ] || { [ "$folder" = base ] && [ "$target" != base ]; }; then
            echo "layer violation: ${file#$root/}:$number includes $target/ from $folder/: $text"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#include[[:space:]]+"[^/"]+/' "$root/$folder" --include='*.h' --include='*.cpp')
done
[ $status -eq 0 ] && echo "include direction ok"
exit $status
