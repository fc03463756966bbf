// The coverage blend in sixteen lanes: this file is built for AVX2 and called only where the
// processor has it.
#if defined(__AVX2__)
#include "host/coverage_blend_kernel.h"

namespace host {

void BlendCoverageRowAvx2(uint16_t* row, int n, const CoverageLayer* layers, int count, bool rgb565, bool binary) {
    BlendRowIn<Lanes16, Lanes8>(row, n, layers, count, rgb565, binary);
}

}  // namespace host
#endif
