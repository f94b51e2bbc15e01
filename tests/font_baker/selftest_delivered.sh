#!/usr/bin/env bash
# gantrybell --selftest with the delivery next to the program, as a player's
# copy has it: the verdict must be ok, name the files next to the program and
# count every face the delivery holds. A delivery of sounds alone (npm could
# not fetch the fonts) holds none, and the game letters with its pixel font.
game=$1
folder=$(dirname "$game")
manifest=$folder/desk-delivery.json
if [ ! -f "$manifest" ]; then
  echo "no delivery next to the program: run scripts/build_delivery.sh"
  exit 77
fi
faces=$(grep -oE '"id": *"ui-(bill|bill-small|bill-large|text)"' "$manifest" | sort -u | wc -l)
unset ORLOP_GAME_ROOT
export ORLOP_MUTE=1
out=$("$game" --selftest) || { echo "$out"; exit 1; }
echo "$out" | tail -n 1
if ! grep -q '^selftest ok: nine deterministic weeks' <<<"$out"; then
  exit 1
fi
if ! grep -q "; files next to the program; $faces delivered fonts loaded; " <<<"$out"; then
  echo "the self-test did not find the $faces delivered faces named next to the program"
  exit 1
fi
