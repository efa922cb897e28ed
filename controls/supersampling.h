// Smooth edges on any drawing library: a picture drawn several times larger is averaged
// down, pixel block by pixel block, and laid over what is already there.
#pragma once

#include <cstdint>

// large: width * factor by height * factor pixels, rows top-down, straight alpha
// (alpha<<24 | red<<16 | green<<8 | blue). target: width by height pixels, rows top-down, the
// same layout without alpha (its alpha byte is kept as it is). Each target pixel becomes the
// average of its factor x factor block laid over it.
void ComposeSupersampled(const uint32_t* large, int factor, uint32_t* target, int width, int height);
