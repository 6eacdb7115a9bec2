#include "pictures.h"

Picture make_late_again_picture(const FontFiles& fonts) {
    (void)fonts;
    Picture pic;
    pic.pixels.assign(64000, 0);
    return pic;
}
