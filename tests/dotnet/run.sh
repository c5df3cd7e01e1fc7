#!/bin/sh
# Writes save records with Mono's BinaryFormatter and checks that the game's reader gets the same values,
# then has the BinaryFormatter read a save file the game wrote (five achievements, a second look).
# Usage: run.sh WORK_DIR CHECK_GAME_DATA
set -eu
work="$1"
check="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source="$here/../../tools/dotnet/WriteGameData.cs"

for tool in mcs mono; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: '$tool' not found; this test needs Mono (apt-get install -y mono-mcs mono-runtime)" >&2
    exit 1
  fi
done

mkdir -p "$work"
mcs -nologo -nowarn:169,414 -out:"$work/WriteGameData.exe" "$source"
status=0
for variant in basic nullarray reshaped; do
  file="$work/$variant.dat"
  rm -f "$file"
  mono "$work/WriteGameData.exe" "$file" "$variant"
  "$check" "$variant" "$file" || status=1
done

game_dir="$work/written"
rm -rf "$game_dir"
mkdir -p "$game_dir"
"$check" --write "$game_dir"
"$check" --print > "$work/expected.txt"
if mono "$work/WriteGameData.exe" --read "$game_dir/GameData.dat" > "$work/read.txt" &&
  diff -u "$work/expected.txt" "$work/read.txt"; then
  echo "written: the BinaryFormatter reads the game's save file with the same values"
else
  echo "FAIL: the BinaryFormatter does not read the game's save file back as written" >&2
  status=1
fi
exit $status
