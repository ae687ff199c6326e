#!/usr/bin/env bash
# The layers' include rules: the libraries know no window, and each layer includes only the layers
# beneath it (the camera layer, say, knows no decoder). tests/LayerRules.sh SOURCE_DIR
set -uo pipefail
cd "$1"

# layer: the project folders it may include from, besides itself (res/ holds the string table, plain data)
declare -A below=(
	[platform]=""
	[kit]="platform"
	[pdf417]="platform kit"
	[decode]="platform kit pdf417"
	[camera]="platform kit"
	[live]="platform kit pdf417 decode camera res"
	[search]="platform kit pdf417 decode"
	[lib]="platform kit pdf417 decode search"
)
folders="platform kit pdf417 decode camera live search lib app cli res"

status=0
for layer in "${!below[@]}"; do
	qt=$(grep -rnE '^\s*#\s*include\s*<Q' "$layer")
	if [ -n "$qt" ]; then
		echo "Qt in $layer, which knows no window:"
		echo "$qt"
		status=1
	fi
	for folder in $folders; do
		[ "$folder" = "$layer" ] && continue
		case " ${below[$layer]} " in *" $folder "*) continue ;; esac
		upward=$(grep -rnE "^\s*#\s*include\s*\"$folder/" "$layer")
		if [ -n "$upward" ]; then
			echo "$layer includes $folder, which is not beneath it:"
			echo "$upward"
			status=1
		fi
	done
done
exit $status
