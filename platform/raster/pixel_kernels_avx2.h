#pragma once

// 256-bit versions of the span kernels, compiled for AVX2 only through function
// attributes and called only once the processor reports AVX2. Each handles whole groups of
// eight pixels and returns how many it did; the caller finishes the rest with the 128-bit
// code, so both give the same bits. Internal to the software layer.

#include <cstddef>
#include <cstdint>

#include "platform/raster/wide_kernels.h"

namespace nuvek::raster::avx2 {

// Whether the processor runs these (asked once).
bool Supported();

// The kernels of this width.
const WideKernels& Kernels();

// Also the AVX-512 table's: gathering texel pairs gains nothing from wider vectors, and
// finding texel rows stays clear of the fused multiply-adds AVX-512 brings, which would
// round differently.
int BilinearRows(const std::uint32_t* top, const std::uint32_t* bottom, const int* columns, int inner, std::uint32_t wy,
                 std::uint32_t* out, int count);
int TexelRows(const Plane& v, float px, int y0, int count, int height, bool linear, int* rows);
int TexelRowAddresses(const Plane& v, float px, int y0, int count, int height, bool linear,
                      const std::uint8_t* texels, std::size_t texelPitch, std::uint8_t* target,
                      std::size_t targetPitch, void* src, void* dst);

}  // namespace nuvek::raster::avx2
