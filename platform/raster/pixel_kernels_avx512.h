#pragma once

// 512-bit versions of the span kernels for processors with AVX-512 (F and BW), compiled
// through function attributes and called only once the processor reports them. Unlike
// the narrower kernels they finish every span themselves, the tail through masked loads
// and stores, and return the count. The arithmetic is that of the 128-bit kernels lane for
// lane, so all widths give the same bits. Internal to the software layer.

#include "platform/raster/wide_kernels.h"

namespace nuvek::raster::avx512 {

// Whether the processor runs these (asked once).
bool Supported();

// The kernels of this width.
const WideKernels& Kernels();

}  // namespace nuvek::raster::avx512
