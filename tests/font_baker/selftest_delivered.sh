#!/usr/bin/env bash
# gantrybell --selftest with the delivery next to the program, as a player's
# copy has it: the verdict must be ok, name the files next to the program and
# count all four delivered faces.
game=$1
folder=$(dirname "$game")
if [ ! -f "$folder/desk-delivery.json" ]; then
  echo "no delivery next to the program: run scripts/build_delivery.sh"
  exit 77
fi
unset ORLOP_GAME_ROOT
export ORLOP_MUTE=1
out=$("$game" --selftest) || { echo "$out"; exit 1; }
echo "$out" | tail -n 1
if ! grep -q '^selftest ok: nine deterministic weeks' <<<"$out"; then
  exit 1
fi
if ! grep -q '; files next to the program; 4 delivered fonts loaded; ' <<<"$out"; then
  echo "the self-test did not find all four delivered faces next to the program"
  exit 1
fi
