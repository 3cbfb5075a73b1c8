#pragma once

// 256-bit versions of the span kernels, compiled for AVX2 only through function
// attributes and called only once the processor reports AVX2. Each handles whole groups of
// eight pixels and returns how many it did; the caller finishes the rest with the 128-bit
// code, so both give the same bits. Internal to the software layer.

#include <cstddef>
#include <cstdint>

namespace nuvek::raster::avx2 {

// Whether the processor runs these (asked once).
bool Supported();

int BlendNormal(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendPremultiplied(const std::uint32_t* src, std::uint32_t* dst, int count);
int BlendConstantNormal(std::uint32_t src, std::uint32_t* dst, int count);
int BlendConstantPremultiplied(std::uint32_t src, std::uint32_t* dst, int count);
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
int BilinearRows(const std::uint32_t* top, const std::uint32_t* bottom, const int* columns, int inner, std::uint32_t wy,
                 std::uint32_t* out, int count);

}  // namespace nuvek::raster::avx2
