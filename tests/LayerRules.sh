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
# Reports what breaks a rule, if anything: refused WHY FOUND
refused() {
	[ -z "$2" ] && return
	echo "$1"
	echo "$2"
	status=1
}
for layer in "${!below[@]}"; do
	refused "Qt in $layer, which knows no window:" "$(grep -rnE '^\s*#\s*include\s*<Q' "$layer")"
	for folder in $folders; do
		[ "$folder" = "$layer" ] && continue
		case " ${below[$layer]} " in *" $folder "*) continue ;; esac
		refused "$layer includes $folder, which is not beneath it:" \
			"$(grep -rnE "^\s*#\s*include\s*\"$folder/" "$layer")"
	done
done
# The front ends open no files themselves: a picture file is read one way, through search/ (ReadInput).
for front in app cli lib; do
	refused "$front opens a file itself instead of reading it through search/:" "$(grep -rnE 'O_RDONLY|O_RDWR' "$front")"
done
# The front ends reach decoding only through search/'s door (search/FindInInput.h): none reads, loads or decodes a
# picture itself. The live path is the exception, and it stays in live/: the window's camera code hands frames there.
entries='\b(ReadInput|LoadPicture|CheckHead|LoadBmp|Read(Gif|Jpeg|Png|Pnm|Tiff|WebP)|DecodePicture|DecodeGray|Decode(StillPicture|StillFile|ThoroughPicture)|RunThoroughAttempt|RunReaderStage|ReadOneSymbol)\s*\('
for front in app cli lib; do
	refused "$front reads or decodes a picture itself instead of through search/:" "$(grep -rnE "$entries" "$front")"
	refused "$front includes what only the door may use:" \
		"$(grep -rnE '^\s*#\s*include\s*"(search/InputFile|kit/BmpReader|decode/(StillDecode|DecodePicture|ReaderStage))\.h"' "$front")"
done
exit $status
