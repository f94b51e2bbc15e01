// Plain painted stand-ins for the delivered pictures, at their prepared sizes,
// so the gallery can show where each picture lands without any art delivered.
#pragma once

#include "desk_gfx/pictures.h"

PictureSet stand_in_pictures();
