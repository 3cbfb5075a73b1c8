#include "render/color.h"

#include "base/rounding.h"

namespace nuvek {

TIntColor LerpColors(TIntColor C1, TIntColor C2, float Theta) {
  TIntColor Result = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const int V1 = static_cast<int>((C1 >> Shift) & 0xFF);
    const int V2 = static_cast<int>((C2 >> Shift) & 0xFF);
    long V = V1 + RoundToInt(static_cast<double>(Theta) * (V2 - V1));
    if (V < 0) V = 0;
    if (V > 255) V = 255;
    Result |= static_cast<TIntColor>(V) << Shift;
  }
  return Result;
}

TIntColor LerpFourColors(TIntColor TopLeft, TIntColor TopRight, TIntColor BottomRight,
                         TIntColor BottomLeft, float ThetaX, float ThetaY) {
  return LerpColors(LerpColors(TopLeft, TopRight, ThetaX), LerpColors(BottomLeft, BottomRight, ThetaX),
                    ThetaY);
}

float ColorToGrayFloat(TIntColor C) {
  return static_cast<float>((ColorRed(C) * 0.299 + ColorGreen(C) * 0.587 + ColorBlue(C) * 0.114) / 255.0);
}

}  // namespace nuvek
