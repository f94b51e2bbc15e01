// The stage view. Its scenery, magician and house are not built yet, so the
// layer draws nothing and the frame shows what lay beneath it.
#include "render/stage_view.h"

void draw_stage_view(RenderState&, Canvas&, const Show&, const GestureState&) {}
