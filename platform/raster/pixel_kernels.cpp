#include "platform/raster/pixel_kernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <emmintrin.h>

#include "platform/raster/pixel_kernels_avx2.h"
#include "platform/raster/pixel_kernels_avx512.h"

namespace nuvek::raster {

namespace {


// The 128-bit code does everything.
constexpr WideKernels kNarrow = {
    [](const std::uint32_t*, std::uint32_t*, int) { return 0; },
    [](const std::uint32_t*, std::uint32_t*, int) { return 0; },
    [](std::uint32_t, std::uint32_t*, int) { return 0; },
    [](std::uint32_t, std::uint32_t*, int) { return 0; },
    [](const std::uint32_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t*, const std::uint32_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t*, const std::uint32_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t*, const std::uint8_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t*, const std::uint8_t* const*, std::uint32_t* const*, int, int) { return 0; },
    [](const std::uint32_t*, std::uint32_t*, std::ptrdiff_t, int, int) { return 0; },
    [](const std::uint32_t*, std::uint32_t*, std::ptrdiff_t, int, int) { return 0; },
    [](std::uint32_t*, std::uint32_t, int) { return 0; },
    [](std::uint32_t*, std::uint32_t, int) { return 0; },
    [](std::uint32_t*, const std::uint32_t*, int) { return 0; },
    [](const std::uint32_t*, const std::uint32_t*, const int*, int, std::uint32_t, std::uint32_t*, int) { return 0; },
    [](const Plane&, float, int, int, int, bool, int*) { return 0; },
    [](const Plane&, float, int, int, int, bool, const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t, void*,
       void*) { return 0; }};

const WideKernels& KernelsOf(KernelWidth width) {
  switch (width) {
    case KernelWidth::Avx512: return avx512::Kernels();
    case KernelWidth::Avx2: return avx2::Kernels();
    case KernelWidth::Sse2: break;
  }
  return kNarrow;
}

KernelWidth WidestSupported() {
  if (avx512::Supported()) return KernelWidth::Avx512;
  return avx2::Supported() ? KernelWidth::Avx2 : KernelWidth::Sse2;
}

// Chosen once from the processor; tests switch it.
std::atomic<KernelWidth> gWidth{WidestSupported()};
std::atomic<const WideKernels*> gWide{&KernelsOf(gWidth.load())};
inline const WideKernels& Wide() { return *gWide.load(std::memory_order_relaxed); }

std::uint32_t Factor(Blend f, std::uint32_t srcChannel, std::uint32_t srcAlpha, std::uint32_t dstChannel,
                     std::uint32_t dstAlpha) {
  switch (f) {
    case Blend::ZERO: return 0;
    case Blend::ONE: return 255;
    case Blend::SRC_COLOR: return srcChannel;
    case Blend::INV_SRC_COLOR: return 255 - srcChannel;
    case Blend::SRC_ALPHA: return srcAlpha;
    case Blend::INV_SRC_ALPHA: return 255 - srcAlpha;
    case Blend::DEST_ALPHA: return dstAlpha;
    case Blend::INV_DEST_ALPHA: return 255 - dstAlpha;
    case Blend::DEST_COLOR: return dstChannel;
    case Blend::INV_DEST_COLOR: return 255 - dstChannel;
  }
  return 0;
}

std::uint32_t Combine(BlendOperation op, std::uint32_t s, std::uint32_t fs, std::uint32_t d, std::uint32_t fd) {
  const int a = static_cast<int>(s * fs), b = static_cast<int>(d * fd);
  int v;
  switch (op) {
    case BlendOperation::ADD: v = a + b; break;
    case BlendOperation::SUBTRACT: v = a - b; break;
    case BlendOperation::REV_SUBTRACT: v = b - a; break;
    case BlendOperation::MIN: return std::min(s, d);
    case BlendOperation::MAX: return std::max(s, d);
    default: v = a; break;
  }
  if (v <= 0) return 0;
  return std::min<std::uint32_t>(255, (static_cast<std::uint32_t>(v) + 127) / 255);
}

std::uint32_t ApplyMask(std::uint32_t result, std::uint32_t dst, std::uint32_t keep) {
  return (result & ~keep) | (dst & keep);
}

// floor(t / 255) rounded as (t + 128) / 255 is computed by callers adding 128 first: for t
// below 65536, (t + (t >> 8)) >> 8 equals (t * 257) >> 16, one high multiply.
inline __m128i Div255(__m128i t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }

// Normal blending of two packed pixels per 128-bit lane pair, 16 bits per channel:
// colour = round((s * a + d * (255 - a)) / 255), alpha = min(255, as + ad).
inline __m128i NormalBlend2(__m128i s16, __m128i d16) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return Div255(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, alpha), _mm_mullo_epi16(d16, inv)), _mm_set1_epi16(128)));
}

inline __m128i PremultipliedBlend2(__m128i s16, __m128i d16) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return Div255(_mm_add_epi16(_mm_mullo_epi16(d16, inv), _mm_set1_epi16(128)));
}

const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));

// Four pixels: src and dst as packed bytes; returns the blended bytes.
template <bool Premultiplied>
inline __m128i Blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  __m128i colour;
  if constexpr (Premultiplied) {
    colour = _mm_adds_epu8(_mm_packus_epi16(PremultipliedBlend2(sLo, dLo), PremultipliedBlend2(sHi, dHi)), s);
  } else {
    colour = _mm_packus_epi16(NormalBlend2(sLo, dLo), NormalBlend2(sHi, dHi));
  }
  const __m128i alpha = _mm_adds_epu8(s, d);
  return _mm_or_si128(_mm_andnot_si128(kAlphaMask, colour), _mm_and_si128(kAlphaMask, alpha));
}

inline __m128i Mul255x8(__m128i a, __m128i b) { return Div255(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128))); }

inline __m128i Modulate4(__m128i p, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(Mul255x8(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(c, zero)),
                          Mul255x8(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(c, zero)));
}

// Source-over of the sources four(i) (pixels i .. i + 3) and one(i) (pixel i, for the
// tail) into dst.
template <bool Premultiplied, class Four, class One>
void SourceOverLoop(Four four, One one, std::uint32_t* dst, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = four(i);
    const __m128i alphas = _mm_and_si128(s, kAlphaMask);
    // A source that adds nothing leaves the target as it is: no alpha straight, nothing at
    // all premultiplied (where the colour is added whatever the alpha).
    const __m128i contributes = Premultiplied ? s : alphas;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(contributes, _mm_setzero_si128())) == 0xFFFF) continue;
    if (!Premultiplied && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, kAlphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);  // opaque: colour = source, alpha = 255
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Blend4<Premultiplied>(s, d));
  }
  for (; i < count; ++i) {
    const __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst[i]));
    dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(Blend4<Premultiplied>(one(i), d)));
  }
}

// The texels at src over dst, times tint per channel when Tinted.
template <bool Premultiplied, bool Tinted = false>
void BlendLoop(const std::uint32_t* src, std::uint32_t* dst, int count, __m128i tint = _mm_setzero_si128()) {
  auto tinted = [&](__m128i s) { return Tinted ? Modulate4(s, tint) : s; };
  SourceOverLoop<Premultiplied>(
      [&](int i) { return tinted(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))); },
      [&](int i) { return tinted(_mm_cvtsi32_si128(static_cast<int>(src[i]))); }, dst, count);
}

// One colour whose alpha is times each byte of coverage over dst: (c & 0xFFFFFF) |
// round(coverage * alpha / 255) << 24, in 16-bit lanes where the upper lane of each pixel
// stays 128 and rounds to zero.
template <bool Premultiplied>
void CoverageLoop(std::uint32_t colour, const std::uint8_t* coverage, std::uint32_t* dst, int count) {
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFFu));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(colour >> 24));
  auto source = [&](__m128i bytes) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(wide, alpha), _mm_set1_epi16(128));
    const __m128i a = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_or_si128(rgb, _mm_slli_epi32(a, 24));
  };
  SourceOverLoop<Premultiplied>(
      [&](int i) {
        int four;
        std::memcpy(&four, coverage + i, 4);
        return source(_mm_cvtsi32_si128(four));
      },
      [&](int i) { return source(_mm_cvtsi32_si128(coverage[i])); }, dst, count);
}

// One source colour over four pixels: its share s * a + 128 (or 128 premultiplied, where
// the source is added afterwards) is the same for every pixel.
template <bool Premultiplied>
void BlendConstantLoop(std::uint32_t src, std::uint32_t* dst, int count) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(src));
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(s, zero);
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(src >> 24));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  const __m128i share =
      Premultiplied ? _mm_set1_epi16(128) : _mm_add_epi16(_mm_mullo_epi16(s16, alpha), _mm_set1_epi16(128));
  auto blend = [&](__m128i d) {
    const __m128i lo = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), share));
    const __m128i hi = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), share));
    __m128i colour = _mm_packus_epi16(lo, hi);
    if constexpr (Premultiplied) colour = _mm_adds_epu8(colour, s);
    return _mm_or_si128(_mm_andnot_si128(kAlphaMask, colour), _mm_and_si128(kAlphaMask, _mm_adds_epu8(s, d)));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, blend(_mm_loadu_si128(p)));
  }
  for (; i < count; ++i) dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blend(_mm_cvtsi32_si128(static_cast<int>(dst[i])))));
}

// The shadow of one source colour: every channel of every pixel times (255 - source
// alpha) / 255, rounded as the blend equation rounds ((d * f + 127) / 255, with
// floor(x / 255) = (x + 1 + (x >> 8)) >> 8 for the x that occur); with SumAlpha the alpha
// becomes min(255, source alpha + target alpha) instead.
template <bool SumAlpha>
void ShadowSpan(std::uint32_t src, std::uint32_t* dst, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i f = _mm_set1_epi16(static_cast<short>(255 - ChannelA(src)));
  const __m128i bias = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
  const __m128i s = _mm_set1_epi32(static_cast<int>(src));
  auto scale = [&](__m128i d16) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, f), bias);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  auto shade = [&](__m128i d) {
    const __m128i scaled = _mm_packus_epi16(scale(_mm_unpacklo_epi8(d, zero)), scale(_mm_unpackhi_epi8(d, zero)));
    if constexpr (!SumAlpha) return scaled;
    return _mm_or_si128(_mm_andnot_si128(kAlphaMask, scaled), _mm_and_si128(kAlphaMask, _mm_adds_epu8(s, d)));
  };
  int i = 0;
  // What the shadow leaves as it is: black, and opaque black when alpha is summed. The later
  // bands of a form shadow fall mostly on such pixels from the bands before them, so they
  // are passed over sixteen at a time.
  const __m128i still = _mm_set1_epi32(SumAlpha ? static_cast<int>(0xFF000000u) : 0);
  auto isStill = [&](__m128i diff) { return _mm_movemask_epi8(_mm_cmpeq_epi32(diff, zero)) == 0xFFFF; };
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(p);
    if (isStill(_mm_xor_si128(d, still))) {
      auto differs = [&](int k) { return _mm_xor_si128(_mm_loadu_si128(p + k), still); };
      while (i + 20 <= count &&
             isStill(_mm_or_si128(_mm_or_si128(differs(1), differs(2)), _mm_or_si128(differs(3), differs(4))))) {
        i += 16;
        p += 4;
      }
      continue;
    }
    _mm_storeu_si128(p, shade(d));
  }
  for (; i < count; ++i) dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(shade(_mm_cvtsi32_si128(static_cast<int>(dst[i])))));
}

void Fill(std::uint32_t* dst, std::uint32_t value, int count) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  int i = Wide().fill(dst, value, count);
  for (; i + 8 <= count; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
  }
  for (; i < count; ++i) dst[i] = value;
}

}  // namespace

BlendSetup MakeBlendSetup(const BlendDesc* desc) {
  BlendSetup s;
  if (desc) s.desc = *desc;
  const std::uint8_t m = s.desc.RenderTargetWriteMask;
  s.keepMask = ((m & 1) ? 0 : 0x00FF0000u) | ((m & 2) ? 0 : 0x0000FF00u) | ((m & 4) ? 0 : 0x000000FFu) |
               ((m & 8) ? 0 : 0xFF000000u);
  const auto& d = s.desc;
  const bool ones = d.SrcBlendAlpha == Blend::ONE && d.DestBlendAlpha == Blend::ONE &&
                    d.BlendOp == BlendOperation::ADD && d.BlendOpAlpha == BlendOperation::ADD &&
                    d.DestBlend == Blend::INV_SRC_ALPHA;
  if (s.keepMask != 0)
    s.mode = BlendSetup::Mode::General;
  else if (!d.BlendEnable ||
           (d.SrcBlend == Blend::ONE && d.DestBlend == Blend::ZERO && d.SrcBlendAlpha == Blend::ONE &&
            d.DestBlendAlpha == Blend::ZERO && d.BlendOp == BlendOperation::ADD &&
            d.BlendOpAlpha == BlendOperation::ADD))
    s.mode = BlendSetup::Mode::Copy;
  else if (ones && d.SrcBlend == Blend::SRC_ALPHA)
    s.mode = BlendSetup::Mode::Normal;
  else if (ones && d.SrcBlend == Blend::ONE)
    s.mode = BlendSetup::Mode::NormalPremultiplied;
  else if (d.SrcBlend == Blend::ZERO && d.DestBlend == Blend::INV_SRC_ALPHA && d.SrcBlendAlpha == Blend::ZERO &&
           d.DestBlendAlpha == Blend::INV_SRC_ALPHA && d.BlendOp == BlendOperation::ADD &&
           d.BlendOpAlpha == BlendOperation::ADD)
    s.mode = BlendSetup::Mode::Shadow;
  else if (d.SrcBlend == Blend::ZERO && d.DestBlend == Blend::INV_SRC_ALPHA && d.SrcBlendAlpha == Blend::ONE &&
           d.DestBlendAlpha == Blend::ONE && d.BlendOp == BlendOperation::ADD && d.BlendOpAlpha == BlendOperation::ADD)
    s.mode = BlendSetup::Mode::ShadowSumAlpha;
  else
    s.mode = BlendSetup::Mode::General;
  return s;
}

std::uint32_t BlendPixel(const BlendDesc& d, std::uint32_t src, std::uint32_t dst) {
  if (!d.BlendEnable) return src;
  const std::uint32_t sa = ChannelA(src), da = ChannelA(dst);
  std::uint32_t out[4];
  const std::uint32_t s[4] = {ChannelR(src), ChannelG(src), ChannelB(src), sa};
  const std::uint32_t t[4] = {ChannelR(dst), ChannelG(dst), ChannelB(dst), da};
  for (int c = 0; c < 3; ++c)
    out[c] = Combine(d.BlendOp, s[c], Factor(d.SrcBlend, s[c], sa, t[c], da), t[c],
                     Factor(d.DestBlend, s[c], sa, t[c], da));
  out[3] = Combine(d.BlendOpAlpha, sa, Factor(d.SrcBlendAlpha, sa, sa, da, da), da,
                   Factor(d.DestBlendAlpha, sa, sa, da, da));
  return Pack(out[0], out[1], out[2], out[3]);
}

KernelWidth ActiveKernelWidth() { return gWidth.load(std::memory_order_relaxed); }

bool SetKernelWidth(KernelWidth width) {
  if ((width == KernelWidth::Avx2 && !avx2::Supported()) || (width == KernelWidth::Avx512 && !avx512::Supported()))
    return false;
  gWidth.store(width, std::memory_order_relaxed);
  gWide.store(&KernelsOf(width), std::memory_order_relaxed);
  return true;
}

void BlendSpan(const BlendSetup& setup, const std::uint32_t* src, std::uint32_t* dst, int count) {
  switch (setup.mode) {
    case BlendSetup::Mode::Copy: std::memcpy(dst, src, sizeof(std::uint32_t) * count); return;
    case BlendSetup::Mode::Normal: {
      const int done = Wide().blendNormal(src, dst, count);
      BlendLoop<false>(src + done, dst + done, count - done);
      return;
    }
    case BlendSetup::Mode::NormalPremultiplied: {
      const int done = Wide().blendPremultiplied(src, dst, count);
      BlendLoop<true>(src + done, dst + done, count - done);
      return;
    }
    case BlendSetup::Mode::Shadow:
    case BlendSetup::Mode::ShadowSumAlpha:
    case BlendSetup::Mode::General:
      for (int i = 0; i < count; ++i) dst[i] = ApplyMask(BlendPixel(setup.desc, src[i], dst[i]), dst[i], setup.keepMask);
      return;
  }
}

namespace {

// A constant source under factors that do not read the target (as Direct3D 9's normal
// blending, which weighs alpha by alpha too): per channel (s * fs + d * fd + 127) / 255 with
// s * fs and fd the same for every pixel, as Combine gives it. False, leaving dst alone,
// when the factors read the target, the operation is not an addition or a sum could pass
// 255 (Combine's clamp).
bool BlendConstantFactors(const BlendSetup& setup, std::uint32_t src, std::uint32_t* dst, int count) {
  const BlendDesc& d = setup.desc;
  auto fixed = [](Blend f) {
    return f == Blend::ZERO || f == Blend::ONE || f == Blend::SRC_COLOR || f == Blend::INV_SRC_COLOR ||
           f == Blend::SRC_ALPHA || f == Blend::INV_SRC_ALPHA;
  };
  if (setup.keepMask != 0 || !d.BlendEnable || d.BlendOp != BlendOperation::ADD || d.BlendOpAlpha != BlendOperation::ADD ||
      !fixed(d.SrcBlend) || !fixed(d.DestBlend) || !fixed(d.SrcBlendAlpha) || !fixed(d.DestBlendAlpha))
    return false;
  const std::uint32_t sa = ChannelA(src);
  alignas(16) std::uint16_t share[8], weight[8];
  for (int k = 0; k < 4; ++k) {  // byte k of the packed word; byte 3 is alpha
    const std::uint32_t c = src >> (8 * k) & 255;
    const std::uint32_t fs = k == 3 ? Factor(d.SrcBlendAlpha, sa, sa, 0, 0) : Factor(d.SrcBlend, c, sa, 0, 0);
    const std::uint32_t fd = k == 3 ? Factor(d.DestBlendAlpha, sa, sa, 0, 0) : Factor(d.DestBlend, c, sa, 0, 0);
    if (fs + fd > 255) return false;
    // (v + 127) / 255 is Div255(v + 128) while v stays at most 255 * 255.
    share[k] = share[k + 4] = static_cast<std::uint16_t>(c * fs + 128);
    weight[k] = weight[k + 4] = static_cast<std::uint16_t>(fd);
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i add = _mm_load_si128(reinterpret_cast<const __m128i*>(share));
  const __m128i fd = _mm_load_si128(reinterpret_cast<const __m128i*>(weight));
  auto blend = [&](__m128i t) {
    return _mm_packus_epi16(Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), fd), add)),
                            Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), fd), add)));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, blend(_mm_loadu_si128(p)));
  }
  for (; i < count; ++i) dst[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(blend(_mm_cvtsi32_si128(static_cast<int>(dst[i])))));
  return true;
}

}  // namespace

void BlendSpanConstant(const BlendSetup& setup, std::uint32_t src, std::uint32_t* dst, int count) {
  switch (setup.mode) {
    case BlendSetup::Mode::Copy: Fill(dst, src, count); return;
    case BlendSetup::Mode::Normal: {
      if (ChannelA(src) == 0) return;
      if (ChannelA(src) == 255) {
        Fill(dst, src, count);
        return;
      }
      const int done = Wide().blendConstantNormal(src, dst, count);
      BlendConstantLoop<false>(src, dst + done, count - done);
      return;
    }
    case BlendSetup::Mode::NormalPremultiplied: {
      const int done = Wide().blendConstantPremultiplied(src, dst, count);
      BlendConstantLoop<true>(src, dst + done, count - done);
      return;
    }
    case BlendSetup::Mode::Shadow:
      if (ChannelA(src) == 0) return;
      if (ChannelA(src) == 255) {
        Fill(dst, 0, count);
        return;
      }
      ShadowSpan<false>(src, dst, count);
      return;
    case BlendSetup::Mode::ShadowSumAlpha:
      if (ChannelA(src) == 0) return;
      if (ChannelA(src) == 255) {
        Fill(dst, 0xFF000000u, count);
        return;
      }
      ShadowSpan<true>(src, dst, count);
      return;
    case BlendSetup::Mode::General:
      if (BlendConstantFactors(setup, src, dst, count)) return;
      for (int i = 0; i < count; ++i) dst[i] = ApplyMask(BlendPixel(setup.desc, src, dst[i]), dst[i], setup.keepMask);
      return;
  }
}

namespace {

// Rows of one colour: narrow rows (a one-pixel border) are stored pixel by pixel.
void FillRect(std::uint32_t* dst, std::ptrdiff_t pitch, std::uint32_t value, int count, int rows) {
  if (count == 1) {
    for (int r = 0; r < rows; ++r, dst += pitch) *dst = value;
    return;
  }
  if (count < 8) {
    for (int r = 0; r < rows; ++r, dst += pitch)
      for (int i = 0; i < count; ++i) dst[i] = value;
    return;
  }
  for (int r = 0; r < rows; ++r, dst += pitch) Fill(dst, value, count);
}

template <bool Premultiplied>
void SourceOverRectConstant(int (*wide)(std::uint32_t, std::uint32_t*, int), std::uint32_t src, std::uint32_t* dst,
                            std::ptrdiff_t pitch, int count, int rows) {
  for (int r = 0; r < rows; ++r, dst += pitch) {
    const int done = wide(src, dst, count);
    if (done < count) BlendConstantLoop<Premultiplied>(src, dst + done, count - done);
  }
}

}  // namespace

void BlendRectConstant(const BlendSetup& setup, std::uint32_t src, std::uint32_t* dst, std::ptrdiff_t pitch,
                       int count, int rows) {
  const std::uint32_t alpha = ChannelA(src);
  switch (setup.mode) {
    case BlendSetup::Mode::Copy: FillRect(dst, pitch, src, count, rows); return;
    case BlendSetup::Mode::Normal: {
      if (alpha == 0) return;
      if (alpha == 255) {
        FillRect(dst, pitch, src, count, rows);
        return;
      }
      SourceOverRectConstant<false>(Wide().blendConstantNormal, src, dst, pitch, count, rows);
      return;
    }
    case BlendSetup::Mode::NormalPremultiplied:
      SourceOverRectConstant<true>(Wide().blendConstantPremultiplied, src, dst, pitch, count, rows);
      return;
    default:
      for (int r = 0; r < rows; ++r, dst += pitch) BlendSpanConstant(setup, src, dst, count);
      return;
  }
}

namespace {

// Source-over of rows, times a colour a row when Tinted: the widest kernel, then the
// 128-bit code for what it left of each row.
template <bool Premultiplied, bool Tinted, class Wide>
void SourceOverRows(Wide wide, const std::uint32_t* colors, const std::uint32_t* const* src, std::uint32_t* const* dst,
                    int count, int rows) {
  const int done = wide();
  if (done == count) return;
  for (int r = 0; r < rows; ++r)
    BlendLoop<Premultiplied, Tinted>(src[r] + done, dst[r] + done, count - done,
                                     _mm_set1_epi32(Tinted ? static_cast<int>(colors[r]) : 0));
}

}  // namespace

void BlendRows(const BlendSetup& setup, const std::uint32_t* const* src, std::uint32_t* const* dst, int count,
               int rows) {
  switch (setup.mode) {
    case BlendSetup::Mode::Normal:
      SourceOverRows<false, false>([&] { return Wide().blendRowsNormal(src, dst, count, rows); }, nullptr, src, dst,
                                   count, rows);
      return;
    case BlendSetup::Mode::NormalPremultiplied:
      SourceOverRows<true, false>([&] { return Wide().blendRowsPremultiplied(src, dst, count, rows); }, nullptr, src,
                                  dst, count, rows);
      return;
    default:
      for (int r = 0; r < rows; ++r) BlendSpan(setup, src[r], dst[r], count);
      return;
  }
}

void BlendRowsModulated(const BlendSetup& setup, const std::uint32_t* colors, const std::uint32_t* const* src,
                        std::uint32_t* const* dst, int count, int rows) {
  switch (setup.mode) {
    case BlendSetup::Mode::Normal:
      SourceOverRows<false, true>([&] { return Wide().blendRowsModulatedNormal(colors, src, dst, count, rows); },
                                  colors, src, dst, count, rows);
      return;
    case BlendSetup::Mode::NormalPremultiplied:
      SourceOverRows<true, true>([&] { return Wide().blendRowsModulatedPremultiplied(colors, src, dst, count, rows); },
                                 colors, src, dst, count, rows);
      return;
    default: {
      // The other blends read the modulated row from a copy, a piece at a time.
      std::uint32_t piece[256];
      for (int r = 0; r < rows; ++r)
        for (int i = 0; i < count; i += 256) {
          const int n = std::min(256, count - i);
          std::memcpy(piece, src[r] + i, sizeof(std::uint32_t) * std::size_t(n));
          ModulateSpan(piece, colors[r], n);
          BlendSpan(setup, piece, dst[r] + i, n);
        }
      return;
    }
  }
}

void BlendRowsCoverage(const BlendSetup& setup, const std::uint32_t* colors, const std::uint8_t* const* coverage,
                       std::uint32_t* const* dst, int count, int rows) {
  const bool normal = setup.mode == BlendSetup::Mode::Normal;
  if (normal || setup.mode == BlendSetup::Mode::NormalPremultiplied) {
    const int done = normal ? Wide().blendRowsCoverageNormal(colors, coverage, dst, count, rows)
                            : Wide().blendRowsCoveragePremultiplied(colors, coverage, dst, count, rows);
    if (done < count)
      for (int r = 0; r < rows; ++r) {
        if (normal)
          CoverageLoop<false>(colors[r], coverage[r] + done, dst[r] + done, count - done);
        else
          CoverageLoop<true>(colors[r], coverage[r] + done, dst[r] + done, count - done);
      }
    return;
  }
  // The other blends read the sources from a copy, a piece at a time.
  std::uint32_t piece[256];
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < count; i += 256) {
      const int n = std::min(256, count - i);
      const std::uint32_t rgb = colors[r] & 0x00FFFFFFu, alpha = ChannelA(colors[r]);
      for (int k = 0; k < n; ++k) piece[k] = rgb | Mul255(coverage[r][i + k], alpha) << 24;
      BlendSpan(setup, piece, dst[r] + i, n);
    }
}

void BlendRowsConstant(const BlendSetup& setup, const std::uint32_t* colors, std::uint32_t* dst, std::ptrdiff_t pitch,
                       int count, int rows) {
  const bool normal = setup.mode == BlendSetup::Mode::Normal;
  if (normal || setup.mode == BlendSetup::Mode::NormalPremultiplied) {
    const int done = normal ? Wide().blendRowsConstantNormal(colors, dst, pitch, count, rows)
                            : Wide().blendRowsConstantPremultiplied(colors, dst, pitch, count, rows);
    if (done == count) return;
    if (done > 0) {
      // Blending a straight colour of alpha 0 or 255 gives the bits that skipping or filling give.
      for (int r = 0; r < rows; ++r) {
        if (normal)
          BlendConstantLoop<false>(colors[r], dst + r * pitch + done, count - done);
        else
          BlendConstantLoop<true>(colors[r], dst + r * pitch + done, count - done);
      }
      return;
    }
  }
  // Runs of rows with the same colour (a whole rectangle of one colour is one run) are
  // blended as one rectangle.
  for (int r = 0; r < rows;) {
    int end = r + 1;
    while (end < rows && colors[end] == colors[r]) ++end;
    BlendRectConstant(setup, colors[r], dst + r * pitch, pitch, count, end - r);
    r = end;
  }
}


void TexelRowsWide(const Plane& v, float px, int y0, int count, int height, bool linear, int* rows) {
  const int done = Wide().texelRows(v, px, y0, count, height, linear, rows);
  if (done < count) TexelRows(v, px, y0 + done, count - done, height, linear, rows + done);
}

int TexelRowAddresses(const Plane& v, float px, int y0, int count, int height, bool linear, const std::uint8_t* texels,
                      std::size_t texelPitch, std::uint8_t* target, std::size_t targetPitch, void* src, void* dst) {
  return Wide().texelRowAddresses(v, px, y0, count, height, linear, texels, texelPitch, target, targetPitch, src, dst);
}

int BilinearRows(const std::uint32_t* top, const std::uint32_t* bottom, const int* columns, int inner, std::uint32_t wy,
                 std::uint32_t* out, int count) {
  return Wide().bilinearRows(top, bottom, columns, inner, wy, out, count);
}

void ModulateSpan(std::uint32_t* pixels, std::uint32_t color, int count) {
  if (color == 0xFFFFFFFFu) return;
  const __m128i c = _mm_set1_epi32(static_cast<int>(color));
  int i = Wide().modulate(pixels, color, count);
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(pixels + i);
    _mm_storeu_si128(p, Modulate4(_mm_loadu_si128(p), c));
  }
  for (; i < count; ++i)
    pixels[i] = static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(Modulate4(_mm_cvtsi32_si128(static_cast<int>(pixels[i])), c)));
}

void ModulateSpanVarying(std::uint32_t* pixels, const std::uint32_t* colors, int count) {
  int i = Wide().modulateVarying(pixels, colors, count);
  for (; i + 4 <= count; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(pixels + i);
    _mm_storeu_si128(p, Modulate4(_mm_loadu_si128(p), _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i))));
  }
  for (; i < count; ++i)
    pixels[i] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(Modulate4(
        _mm_cvtsi32_si128(static_cast<int>(pixels[i])), _mm_cvtsi32_si128(static_cast<int>(colors[i])))));
}

}  // namespace nuvek::raster
