// The cellar view. Its room, shelves, stations and cards are not built yet, so
// the layer draws nothing.
#include "render/cellar_view.h"

void draw_cellar(const RenderState&, Canvas&, const Show&, const GestureState&) {}
