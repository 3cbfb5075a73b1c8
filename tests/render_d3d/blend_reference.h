#pragma once

// The canvas's blending effects written out channel by channel, for the tests of both
// Direct3D backends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "render/canvas.h"

namespace nuvek::testing {

// Channels of an ARGB colour as 0..1.
struct Channels {
  float A, R, G, B;
};
inline Channels Split(TIntColor C) {
  return {float(C >> 24) / 255.0f, float((C >> 16) & 0xFF) / 255.0f, float((C >> 8) & 0xFF) / 255.0f,
          float(C & 0xFF) / 255.0f};
}

// The canvas's blending rules written out channel by channel, independent of how the
// backend expresses them as blend factors.
inline TIntColor ReferenceBlend(TBlendingEffect Effect, bool Premultiplied, TIntColor Source, TIntColor Dest) {
  const Channels s = Split(Source), d = Split(Dest);
  const float S[3] = {s.R, s.G, s.B}, D[3] = {d.R, d.G, d.B};
  float out[3], a = 0;
  for (int i = 0; i < 3; ++i) {
    switch (Effect) {
      case TBlendingEffect::None: out[i] = S[i]; a = s.A; break;
      case TBlendingEffect::Normal: out[i] = (Premultiplied ? S[i] : S[i] * s.A) + D[i] * (1 - s.A); a = s.A + d.A; break;
      case TBlendingEffect::Shadow: out[i] = D[i] * (1 - s.A); a = d.A * (1 - s.A); break;
      case TBlendingEffect::Add: out[i] = (Premultiplied ? S[i] : S[i] * s.A) + D[i]; a = s.A + d.A; break;
      case TBlendingEffect::Multiply: out[i] = D[i] * S[i]; a = d.A * s.A; break;
      case TBlendingEffect::InverseMultiply: out[i] = D[i] * (1 - S[i]); a = d.A * (1 - s.A); break;
      case TBlendingEffect::SourceColor: out[i] = S[i] * S[i] + D[i] * (1 - S[i]); a = s.A * s.A + d.A * (1 - s.A); break;
      case TBlendingEffect::SourceColorAdd: out[i] = S[i] * S[i] + D[i]; a = s.A * s.A + d.A; break;
      default: break;
    }
  }
  auto byte = [](float v) { return TIntColor(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(a) << 24 | byte(out[0]) << 16 | byte(out[1]) << 8 | byte(out[2]);
}

inline void ExpectNear(TIntColor Actual, TIntColor Expected, const std::string& What) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((Actual >> shift) & 0xFF), e = int((Expected >> shift) & 0xFF);
    EXPECT_LE(std::abs(a - e), 1) << What << std::hex << ": got " << Actual << ", expected " << Expected;
  }
}

// Every effect over one destination, straight and with a premultiplied texture.
struct BlendCase {
  TBlendingEffect Effect;
  bool Premultiplied;
};
inline constexpr TIntColor kBlendDest = 0x60204080;
inline constexpr TIntColor kBlendSource = 0x80FF4000;
inline constexpr TIntColor kBlendPremultipliedSource = 0x80802000;  // the same colour, premultiplied
inline constexpr BlendCase kBlendCases[] = {
    {TBlendingEffect::None, false},        {TBlendingEffect::Normal, false},
    {TBlendingEffect::Shadow, false},      {TBlendingEffect::Add, false},
    {TBlendingEffect::Multiply, false},    {TBlendingEffect::InverseMultiply, false},
    {TBlendingEffect::SourceColor, false}, {TBlendingEffect::SourceColorAdd, false},
    {TBlendingEffect::Normal, true},       {TBlendingEffect::Add, true},
    {TBlendingEffect::Shadow, true},       {TBlendingEffect::Multiply, true},
};

inline std::string BlendCaseName(const BlendCase& Case) {
  return "effect " + std::to_string(int(Case.Effect)) + (Case.Premultiplied ? " premultiplied" : "");
}

}  // namespace nuvek::testing
