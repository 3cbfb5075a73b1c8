#pragma once

// 512-bit versions of the span kernels for processors with AVX-512 (F and BW), compiled
// through function attributes and called only once the processor reports them. Unlike
// the narrower kernels they finish every span themselves, the tail through masked loads
// and stores, and return the count. The arithmetic is that of the 128-bit kernels lane for
// lane, so all widths give the same bits. Internal to the software layer.

#include <cstddef>
#include <cstdint>

namespace nuvek::raster::avx512 {

// Whether the processor runs these (asked once).
bool Supported();

int BlendNormal(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendPremultiplied(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendConstantNormal(std::uint32_t src, std::uint32_t* dst, int count);
int BlendConstantPremultiplied(std::uint32_t src, std::uint32_t* dst, int count);
// The rows of a rectangle: src[r] over dst[r] (Modulated: src[r] times colors[r] per
// channel; Coverage: colors[r] with its alpha times each byte of coverage[r]), and colors[r] over the row r of a rectangle whose rows lie pitch pixels apart,
// count pixels each.
int BlendRowsNormal(const std::uint32_t* const* src, std::uint32_t* const* dst, int count, int rows);
int BlendRowsPremultiplied(const std::uint32_t* const* src, std::uint32_t* const* dst, int count, int rows);
int BlendRowsModulatedNormal(const std::uint32_t* colors, const std::uint32_t* const* src, std::uint32_t* const* dst,
                             int count, int rows);
int BlendRowsModulatedPremultiplied(const std::uint32_t* colors, const std::uint32_t* const* src,
                                    std::uint32_t* const* dst, int count, int rows);
int BlendRowsCoverageNormal(const std::uint32_t* colors, const std::uint8_t* const* coverage, std::uint32_t* const* dst,
                            int count, int rows);
int BlendRowsCoveragePremultiplied(const std::uint32_t* colors, const std::uint8_t* const* coverage,
                                   std::uint32_t* const* dst, int count, int rows);
int BlendRowsConstantNormal(const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch, int count, int rows);
int BlendRowsConstantPremultiplied(const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch, int count,
                                   int rows);
int Fill(std::uint32_t* dst, std::uint32_t value, int count);
int Modulate(std::uint32_t* pixels, std::uint32_t color, int count);
int ModulateVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count);

}  // namespace nuvek::raster::avx512
