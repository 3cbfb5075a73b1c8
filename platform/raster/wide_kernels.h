#pragma once

// The table of one vector width's span kernels, filled by each width's own file so the
// dispatch picks a whole width at once. Internal to the software layer.

#include <cstddef>
#include <cstdint>

#include "platform/raster/plane_rows.h"

namespace nuvek::raster {

// The wide kernels of one vector width; each returns how many pixels it did (of each row,
// for the rows kernels), and the 128-bit code finishes the rest.
struct WideKernels {
  int (*blendNormal)(const std::uint32_t*, std::uint32_t*, int);
  int (*blendPremultiplied)(const std::uint32_t*, std::uint32_t*, int);
  int (*blendConstantNormal)(std::uint32_t, std::uint32_t*, int);
  int (*blendConstantPremultiplied)(std::uint32_t, std::uint32_t*, int);
  // Whole rectangles, so a row costs no call; the pixels done of every row.
  int (*blendRowsNormal)(const std::uint32_t* const*, std::uint32_t* const*, int, int);
  int (*blendRowsPremultiplied)(const std::uint32_t* const*, std::uint32_t* const*, int, int);
  int (*blendRowsModulatedNormal)(const std::uint32_t*, const std::uint32_t* const*, std::uint32_t* const*, int, int);
  int (*blendRowsModulatedPremultiplied)(const std::uint32_t*, const std::uint32_t* const*, std::uint32_t* const*, int,
                                         int);
  int (*blendRowsCoverageNormal)(const std::uint32_t*, const std::uint8_t* const*, std::uint32_t* const*, int, int);
  int (*blendRowsCoveragePremultiplied)(const std::uint32_t*, const std::uint8_t* const*, std::uint32_t* const*, int,
                                        int);
  int (*blendRowsConstantNormal)(const std::uint32_t*, std::uint32_t*, std::ptrdiff_t, int, int);
  int (*blendRowsConstantPremultiplied)(const std::uint32_t*, std::uint32_t*, std::ptrdiff_t, int, int);
  int (*fill)(std::uint32_t*, std::uint32_t, int);
  int (*modulate)(std::uint32_t*, std::uint32_t, int);
  int (*modulateVarying)(std::uint32_t*, const std::uint32_t*, int);
  int (*bilinearRows)(const std::uint32_t*, const std::uint32_t*, const int*, int, std::uint32_t, std::uint32_t*, int);
  int (*texelRows)(const Plane&, float, int, int, int, bool, int*);
  int (*texelRowAddresses)(const Plane&, float, int, int, int, bool, const std::uint8_t*, std::size_t, std::uint8_t*,
                           std::size_t, void*, void*);
};

// The table of a width's file, whose kernels carry these names (templates on whether the
// source is premultiplied) and whose texel rows are found by these three.
#define NUVEK_WIDE_KERNELS(bilinearRowsKernel, texelRowsKernel, texelRowAddressesKernel)                                                                  \
  WideKernels {                                                                                                 \
    &Blend<false>, &Blend<true>, &BlendConstant<false>, &BlendConstant<true>, &BlendRowsLoop<false>,            \
        &BlendRowsLoop<true>, &BlendRowsModulatedLoop<false>, &BlendRowsModulatedLoop<true>,                   \
        &BlendRowsCoverageLoop<false>, &BlendRowsCoverageLoop<true>, &BlendRowsConstantLoop<false>,             \
        &BlendRowsConstantLoop<true>, &Fill, &Modulate, &ModulateVarying, &bilinearRowsKernel, &texelRowsKernel, \
        &texelRowAddressesKernel \
  }

}  // namespace nuvek::raster
