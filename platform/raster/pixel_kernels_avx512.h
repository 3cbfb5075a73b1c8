#pragma once

// 512-bit versions of the span kernels for processors with AVX-512 (F and BW), compiled
// through function attributes and called only once the processor reports them. Unlike
// the narrower kernels they finish every span themselves, the tail through masked loads
// and stores, and return the count. The arithmetic is that of the 128-bit kernels lane for
// lane, so all widths give the same bits. Internal to the software layer.

#include <cstdint>

namespace nuvek::raster::avx512 {

// Whether the processor runs these (asked once).
bool Supported();

int BlendNormal(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendPremultiplied(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendConstantNormal(std::uint32_t src, std::uint32_t* dst, int count);
int BlendConstantPremultiplied(std::uint32_t src, std::uint32_t* dst, int count);
int Fill(std::uint32_t* dst, std::uint32_t value, int count);
int Modulate(std::uint32_t* pixels, std::uint32_t color, int count);
int ModulateVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count);

}  // namespace nuvek::raster::avx512
