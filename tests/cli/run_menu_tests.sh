#!/usr/bin/env bash
# usage: run_menu_tests.sh TETHERLINE WRITE_GAME_DATA_CS
# Headless runs of the shipped menu: a run without --scene starts there; a fresh start shows 0
# coins and only level 1 open; level buttons open what "levelAt" allows; winning the level-15
# stand-in opens the shop, the Shield is bought and level 1 shows its button; the autopilot
# raises a bought shield to get past a spike. Save files are written with Mono's
# BinaryFormatter (tools/dotnet/WriteGameData.cs), as the .NET check does.
set -uo pipefail
bin=$1
writer_source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenes="$(dirname "$bin")/assets/scenes"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # data-dir dump args...
  local dir=$1 dump=$2
  shift 2
  mkdir -p "$dir"
  "$bin" --headless --data-dir "$dir" --dump "$dump" "$@" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "run $*"; }
}
check() {  # dump python-expression message
  python3 - "$1" "$2" "$3" <<'PY' || failures=$((failures + 1))
import json, sys
d = json.load(open(sys.argv[1]))
objects = {}
for o in d["objects"]:
    objects.setdefault(o["name"], o)
def comp(name, kind):
    return objects[name]["components"][kind]
holder = comp("GameController", "GameController")
ok = eval("(" + sys.argv[2] + ")")
print(("ok: " if ok else "FAIL: ") + sys.argv[3])
sys.exit(0 if ok else 1)
PY
}

# No --scene: the menu, fresh: 0 coins, level 1 open and 31 locked.
run "$work/fresh" "$work/fresh.json" --frames 30
check "$work/fresh.json" 'd["scene"]["index"] == 0 and comp("CoinsText", "Text")["text"] == "0" and
  [comp("LevelButton %d" % n, "Button")["interactable"] for n in range(1, 33)] == [True] + [False] * 31'  \
  "a start without --scene shows the menu with 0 coins, level 1 open and 31 locked"

# The level-3 button with "levelAt" 3 opens level 3; with "levelAt" 1 it stays locked.
printf '5 click PlayButton\n40 click LevelButton 3\n' >"$work/level3.txt"
for at in 3 1; do
  mkdir -p "$work/at$at" && echo "{\"levelAt\": $at}" >"$work/at$at/prefs.json"
  run "$work/at$at" "$work/at$at.json" --frames 120 --input "$work/level3.txt"
done
check "$work/at3.json" 'd["scene"]["name"] == "level03"' "levelAt 3: the level-3 button opens level 3"
check "$work/at1.json" 'd["scene"]["index"] == 0' "levelAt 1: the level-3 button is locked"

# A level file missing from the game's files: the player reads why the button did nothing, the
# message goes after its seconds, and the menu opens the other levels while it shows.
cp -r "$(dirname "$bin")/assets" "$work/assets" && rm "$work/assets/scenes/level03.json"
printf '5 click PlayButton\n40 click LevelButton 3\n' >"$work/missing.txt"
mkdir -p "$work/missing" && echo '{"levelAt": 3}' >"$work/missing/prefs.json"
for frames in 100 420; do
  run "$work/missing" "$work/missing$frames.json" --assets "$work/assets" --frames $frames --input "$work/missing.txt"
done
message='[o for o in d["objects"] if o["parent"] == "MessageBox" and "Text" in o["components"]]'
check "$work/missing100.json" 'd["scene"]["index"] == 0 and objects["MessageBox"]["active"] and
  "\"level03\" is missing" in '"$message"'[0]["components"]["Text"]["text"]' \
  "a missing level: the menu stays and tells the player the level is missing"
check "$work/missing420.json" 'not objects["MessageBox"]["active"]' "the message goes after its seconds"
printf '5 click PlayButton\n40 click LevelButton 3\n60 click LevelButton 2\n' >"$work/other.txt"
run "$work/missing" "$work/other.json" --assets "$work/assets" --frames 150 --input "$work/other.txt"
check "$work/other.json" 'd["scene"]["name"] == "level02"' "while the message shows the menu opens level 2"

for tool in mcs mono; do
  command -v "$tool" >/dev/null || { echo "FAIL: '$tool' not found (apt-get install -y mono-mcs mono-runtime)"; exit 1; }
done
mcs -nologo -nowarn:169,414 -out:"$work/WriteGameData.exe" "$writer_source" || exit 1

# 400 coins and the level-15 milestone won: the shop opens by itself, the Shield is bought
# and the next level shows its button.
mkdir -p "$work/shop" && mono "$work/WriteGameData.exe" "$work/shop/GameData.dat" shop
cat >"$work/buy.txt" <<'SCRIPT'
1300 click ShopItem Shield
1310 click YesButton
1330 click ShopBackButton
1370 click PlayButton
1400 click LevelButton 1
SCRIPT
: >"$work/none.txt"  # a script (here an empty one) drives the menu: the autopilot leaves the shop open
run "$work/shop" "$work/shop-open.json" --autopilot --scene "$scenes/test_milestone15.json" --frames 1290 --input "$work/none.txt"
check "$work/shop-open.json" 'd["scene"]["index"] == 0 and comp("ShopPanel", "RectTransform")["anchoredPosition"] == [0, 0]
  and holder["coins"] >= 400' "the milestone returns to the menu with its shop panel open"
mono "$work/WriteGameData.exe" "$work/shop/GameData.dat" shop
run "$work/shop" "$work/shop.json" --autopilot --scene "$scenes/test_milestone15.json" --frames 1500 --input "$work/buy.txt"
check "$work/shop.json" 'd["scene"]["name"] == "level01" and holder["shield"] and holder["weapons"][2] and
  holder["coins"] == holder["data"]["coins"] and holder["data"]["isshield"] and objects["ShieldButton"]["active"]
  and not objects["JetpackButton"]["active"]' "the Shield is bought, saved, and level 1 shows its button"

# A bought shield takes the spike's hit; without one the spike kills.
mkdir -p "$work/shield" && mono "$work/WriteGameData.exe" "$work/shield/GameData.dat" basic
run "$work/shield" "$work/shield.json" --autopilot --scene "$scenes/test_spike.json" --frames 600
check "$work/shield.json" 'd["scene"]["name"] == "test_spike" and objects["Player"]["position"][0] > 10
  and not comp("Player", "Player")["isShield"] and not objects["ShieldButton"]["active"]' \
  "the autopilot raises the bought shield and gets past the spike"
run "$work/noshield" "$work/noshield.json" --autopilot --scene "$scenes/test_spike.json" --frames 600
check "$work/noshield.json" '"Player" not in objects or objects["Player"]["position"][0] < 7' \
  "without a shield the spike kills"

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "menu: all checks passed"
