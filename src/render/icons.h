// Drawn icons for props without a picture and for the six stations.
//
// Both keep no state and draw with the canvas primitives only. Prop icons are
// designed at 44 pixels and scaled; outlines, stroke widths and a few minimum
// sizes stay put so that small icons remain legible.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/canvas/canvas.h"

struct PictureSet;

// Shapes 0..6 and 12..24 belong to particular keys; 7..11 are the generic
// shapes that unknown keys are spread over by hash.
constexpr uint8_t PROP_SHAPE_COUNT = 25;
constexpr uint8_t PROP_SHAPE_CASE = 9;  // the packing case: keyless props draw it
constexpr uint32_t KEYLESS_PROP_COLOUR = 0x888888;

// The shape of a prop key, compared without regard to ASCII case.
uint8_t prop_shape(std::string_view key);

// One shape tinted with `colour`, centred on (cx, cy), `size` pixels across.
// A shape number outside 0..24 draws nothing.
void draw_prop_shape(Canvas& canvas, uint8_t shape, uint32_t colour, float cx, float cy,
                     float size);

// A prop's icon by its number: its key's shape in its colour; a number of
// PROP_COUNT or more has no record and draws the grey packing case.
void draw_prop(Canvas& canvas, uint8_t prop, float cx, float cy, float size);

// A prop `size` pixels across centred on (cx, cy): its prepared picture when
// the atlas gave one (props 20 and above never do), else its drawn icon.
void draw_prop_art(Canvas& canvas, const PictureSet& pictures, uint8_t prop, float cx, float cy,
                   int32_t size);

// A station's line icon (about 22 x 16) centred on (x, y); with `hold` a red
// mark 13 pixels below the centre says the step is a hold. A station number
// above 5 draws nothing.
void draw_station_icon(Canvas& canvas, uint8_t station, float x, float y, bool hold);
