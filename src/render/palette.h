// The colours every scene shares: the night, the paper of cards and sheets,
// and the inks printed on it. A scene's own colours stay beside its code.
#pragma once

#include <cstdint>

constexpr uint32_t NIGHT = 0x1C1510;          // the dark behind the cellar and the strip
constexpr uint32_t PAPER = 0xEADBB8;          // cards, sheets and buttons
constexpr uint32_t HOVER_PAPER = 0xF2D58A;    // a button or menu line under the pointer
constexpr uint32_t TOOLTIP_PAPER = 0xF4ECD8;  // tooltips and caption bubbles
constexpr uint32_t HEADLINE_RED = 0xA8261E;   // headlines printed on paper
constexpr uint32_t FRAME_RED = 0x6E1612;      // the ruled frames of cards
constexpr uint32_t BODY_BROWN = 0x2A1C12;     // body text on paper
constexpr uint32_t PAPER_RULE = 0x9D8F76;     // faint rules and dividers on cards
constexpr uint32_t HINT_TEXT = 0xD9D2C2;      // pale text on the dark
constexpr uint32_t LAMP_LIGHT = 0xF2B652;     // lamplight
constexpr uint32_t BEAM = 0x4A3322;           // the cellar's beams, posts and boards
constexpr uint32_t IRON = 0x4C4A46;           // lamp iron, pins, rods and rails
constexpr uint32_t PLANK = 0x6B4A30;          // shelf planks, platforms and the truck
constexpr uint32_t ROPE = 0xA88B5A;           // hemp ropes
constexpr uint32_t GOLD = 0xD2A43C;           // gilt trims, brass rims and knobs
constexpr uint32_t SKIN = 0xE2B48C;           // faces and hands, on stage and in the endings
constexpr uint32_t CABBAGE = 0x7FA24A;        // what a sour house throws
