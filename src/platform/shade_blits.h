// Tint and darken of sprite rows with lane masks (AVX-512): the key test, the row's last partial
// vector and the store in one mask, sixteen pixels at a time. Each gives exactly the pixels of
// blit::Tint and blit::Darken.
#pragma once
#include <cstdint>
#include "platform/blit_kernels.h"

namespace blit {

// False, with nothing drawn, where the processor has no lane masks: the caller takes blit::Tint
// or blit::Darken.
bool TintMasked(const Span& span, uint16_t key, int dR, int dG, int dB, int format);
bool DarkenMasked(const Span& span, uint16_t key, int format);

}  // namespace blit
