#include "render/texture.h"

#include <gtest/gtest.h>

#include <climits>

#include "render/log.h"
#include "tests/support/recording_backend.h"

namespace nuvek {
namespace {

class TextureTest : public ::testing::Test {
 protected:
  TRecordingBackend B;

  std::unique_ptr<TRecordingLockableTexture> MakeTexture(int W, int H, bool AutoSubscribe = false) {
    auto Texture = std::make_unique<TRecordingLockableTexture>(B.Device.get(), AutoSubscribe);
    Texture->SetSize(Point2i(W, H));
    EXPECT_TRUE(Texture->Initialize());
    return Texture;
  }

  // A surface whose pixel (X, Y) is 0xFF000000 | Y << 8 | X.
  static void Number(TPixelSurface& S, int W, int H) {
    S.SetSize(W, H, TPixelFormat::A8R8G8B8);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) S.SetPixel(X, Y, 0xFF000000u | (Y << 8) | X);
  }
};

TEST_F(TextureTest, PropertiesAreSettableOnlyBeforeInitialization) {
  TRecordingLockableTexture T(B.Device.get(), false);
  T.SetSize(Point2i(8, 4));
  T.SetDynamicTexture(true);
  ASSERT_TRUE(T.Initialize());
  EXPECT_FALSE(T.Initialize());  // already initialized: nothing changes
  EXPECT_EQ(T.State(), TTextureState::Initialized);
  EXPECT_EQ(T.PixelFormat(), TPixelFormat::A8R8G8B8);
  EXPECT_EQ(T.BytesPerPixel(), 4);

  T.SetWidth(99);
  T.SetPremultipliedAlpha(true);
  T.SetDynamicTexture(false);
  EXPECT_EQ(T.Width(), 8);
  EXPECT_FALSE(T.PremultipliedAlpha());
  EXPECT_TRUE(T.DynamicTexture());

  T.Finalize();
  EXPECT_EQ(T.State(), TTextureState::NotInitialized);
  T.SetWidth(99);
  EXPECT_EQ(T.Width(), 99);
}

TEST_F(TextureTest, LockRectanglesMustLieInsideTheTexture) {
  auto T = MakeTexture(8, 4);
  struct Case {
    TIntRect Rect;
    bool Locks;
    TIntRect Locked;
  };
  const Case Cases[] = {
      {ZeroIntRect, true, IntRect(0, 0, 8, 4)},       // empty means whole
      {IntRect(3, 3, 0, 5), true, IntRect(0, 0, 8, 4)},
      {IntRect(2, 1, 3, 2), true, IntRect(2, 1, 3, 2)},
      {IntRect(0, 0, 9, 4), false, ZeroIntRect},      // one pixel too wide
      {IntRect(-1, 0, 2, 2), false, ZeroIntRect},
      {IntRect(7, 3, 2, 1), false, ZeroIntRect},
      {IntRect(1, 1, INT_MAX, 1), false, ZeroIntRect},  // would overflow Left + Width
      {IntRect(INT_MAX, INT_MAX, 1, 1), false, ZeroIntRect},
  };
  for (const Case& C : Cases) {
    TLockedPixels P;
    P.Pitch = 123;
    EXPECT_EQ(T->Lock(C.Rect, P), C.Locks) << C.Rect.Left << "," << C.Rect.Width;
    EXPECT_EQ(P.LockedRect, C.Locked);
    if (C.Locks) {
      EXPECT_EQ(P.Bits, T->Surface.GetPixelPtr(C.Locked.Left, C.Locked.Top));
      EXPECT_EQ(P.Pitch, 32);
      EXPECT_EQ(P.BytesPerPixel, 4);
      EXPECT_TRUE(T->Unlock());
    } else {
      EXPECT_EQ(P.Bits, nullptr);
      EXPECT_EQ(P.Pitch, 0);
      EXPECT_FALSE(T->Locked());
    }
  }
}

TEST_F(TextureTest, LocksDoNotNest) {
  auto T = MakeTexture(4, 4);
  TLockedPixels P;
  EXPECT_FALSE(T->Unlock());
  ASSERT_TRUE(T->Lock(P));
  EXPECT_FALSE(T->Lock(P));
  EXPECT_EQ(P.Bits, nullptr);
  EXPECT_TRUE(T->Unlock());
  EXPECT_FALSE(T->Unlock());
  EXPECT_EQ(T->LockCount, 1);
  EXPECT_EQ(T->UnlockCount, 1);
}

TEST_F(TextureTest, LockSurfaceUnlocksWhenFreed) {
  auto T = MakeTexture(4, 2);
  std::unique_ptr<TPixelSurface> S;
  ASSERT_TRUE(T->Lock(IntRect(1, 0, 2, 2), S));
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->Size(), Point2i(2, 2));
  EXPECT_EQ(S->PixelFormat(), TPixelFormat::A8R8G8B8);
  EXPECT_FALSE(S->SetSize(5, 5, TPixelFormat::A8R8G8B8));  // the wrapper cannot be resized
  S->SetPixel(0, 1, 0xFF123456u);
  EXPECT_TRUE(T->Locked());
  S.reset();
  EXPECT_FALSE(T->Locked());
  EXPECT_EQ(T->UnlockCount, 1);
  EXPECT_EQ(T->Surface.GetPixel(1, 1), 0xFF123456u);
}

TEST_F(TextureTest, LockSurfaceOutlivingItsLockIsEmpty) {
  auto T = MakeTexture(4, 4);
  std::unique_ptr<TPixelSurface> S;
  ASSERT_TRUE(T->Lock(S));
  EXPECT_TRUE(T->Unlock());
  EXPECT_TRUE(S->IsEmpty());
  S.reset();  // must not unlock a second time
  EXPECT_EQ(T->UnlockCount, 1);

  ASSERT_TRUE(T->Lock(S));
  T.reset();  // the texture goes first; the surface must not point into it
  EXPECT_TRUE(S->IsEmpty());
  EXPECT_EQ(S->GetPixelPtr(0, 0), nullptr);
}

TEST_F(TextureTest, CopyFromSurfaceRectClipsAtNegativePositions) {
  auto T = MakeTexture(4, 4);
  TPixelSurface Source;
  Number(Source, 4, 4);
  ASSERT_TRUE(T->CopyFromSurfaceRect(Point2i(-2, -2), &Source, ZeroIntRect));
  EXPECT_EQ(T->Surface.GetPixel(0, 0), Source.GetPixel(2, 2));
  EXPECT_EQ(T->Surface.GetPixel(1, 1), Source.GetPixel(3, 3));
  EXPECT_EQ(T->Surface.GetPixel(2, 0), 0u);  // untouched
  EXPECT_EQ(T->Surface.GetPixel(0, 2), 0u);
  EXPECT_FALSE(T->Locked());
}

TEST_F(TextureTest, CopiesNeverReachOutsideEitherParty) {
  auto T = MakeTexture(4, 4);
  TPixelSurface Source;
  Number(Source, 3, 3);
  TPixelSurface Dest;
  Dest.SetSize(3, 3, TPixelFormat::A8R8G8B8);
  struct Case {
    TPoint2i Pos;
    TIntRect Rect;
    bool CopiesIn, CopiesOut;  // surface to texture, texture to surface
  };
  const Case Cases[] = {
      {Point2i(3, 3), ZeroIntRect, true, false},                     // one texel left inside the texture
      {Point2i(4, 0), ZeroIntRect, false, false},                    // starts past the edge
      {Point2i(-3, 0), ZeroIntRect, false, true},
      {Point2i(0, 0), IntRect(2, 2, INT_MAX, INT_MAX), true, true},  // huge sizes clip
      {Point2i(INT_MAX, INT_MAX), ZeroIntRect, false, false},
      {Point2i(INT_MIN, INT_MIN), IntRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false, false},
      {Point2i(1, 1), IntRect(-INT_MAX, -INT_MAX, INT_MAX, INT_MAX), false, false},
      {Point2i(0, 0), IntRect(5, 5, 2, 2), false, false},            // source rectangle outside
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(T->CopyFromSurfaceRect(C.Pos, &Source, C.Rect), C.CopiesIn) << C.Pos.X << "," << C.Rect.Left;
    EXPECT_EQ(T->CopyToSurfaceRect(C.Pos, &Dest, C.Rect), C.CopiesOut) << C.Pos.X << "," << C.Rect.Left;
    EXPECT_FALSE(T->Locked());
  }
}

TEST_F(TextureTest, WholeSurfaceCopies) {
  auto T = MakeTexture(3, 2);
  TPixelSurface Source;
  Number(Source, 3, 2);
  ASSERT_TRUE(T->CopyFromSurface(&Source));
  EXPECT_EQ(T->Surface.GetPixel(2, 1), Source.GetPixel(2, 1));

  TPixelSurface WrongSize;
  Number(WrongSize, 2, 2);
  EXPECT_FALSE(T->CopyFromSurface(&WrongSize));  // the locked wrapper cannot be resized
  EXPECT_FALSE(T->Locked());

  TPixelSurface Empty;
  ASSERT_TRUE(T->CopyToSurface(&Empty));
  EXPECT_EQ(Empty.Size(), Point2i(3, 2));
  EXPECT_EQ(Empty.PixelFormat(), TPixelFormat::A8R8G8B8);
  EXPECT_EQ(Empty.GetPixel(1, 1), Source.GetPixel(1, 1));

  TPixelSurface Other;
  Other.SetSize(1, 1, TPixelFormat::X8R8G8B8);
  ASSERT_TRUE(T->CopyToSurface(&Other));
  EXPECT_EQ(Other.Size(), Point2i(3, 2));
  EXPECT_EQ(Other.PixelFormat(), TPixelFormat::X8R8G8B8);  // keeps its own format

  EXPECT_FALSE(T->CopyFromSurface(nullptr));
  TRecordingLockableTexture NotInitialized(B.Device.get(), false);
  EXPECT_FALSE(NotInitialized.CopyFromSurface(&Source));
  EXPECT_FALSE(NotInitialized.CopyToSurface(&Empty));
}

TEST_F(TextureTest, CopyRectBetweenTextures) {
  auto A = MakeTexture(4, 4);
  auto Z = MakeTexture(2, 2);
  TPixelSurface Source;
  Number(Source, 4, 4);
  ASSERT_TRUE(A->CopyFromSurface(&Source));
  ASSERT_TRUE(Z->CopyRect(Point2i(1, 0), A.get(), IntRect(2, 2, 2, 2)));
  EXPECT_EQ(Z->Surface.GetPixel(1, 0), Source.GetPixel(2, 2));
  EXPECT_EQ(Z->Surface.GetPixel(1, 1), Source.GetPixel(2, 3));
  EXPECT_EQ(Z->Surface.GetPixel(0, 0), 0u);
  ASSERT_TRUE(Z->CopyFrom(A.get()));
  EXPECT_EQ(Z->Surface.GetPixel(1, 1), Source.GetPixel(1, 1));
  EXPECT_FALSE(A->CopyFrom(A.get()));  // cannot lock itself twice
  EXPECT_FALSE(A->Locked());

  TRecordingDrawableTexture Drawable(B.Device.get(), false);
  Drawable.SetSize(Point2i(2, 2));
  ASSERT_TRUE(Drawable.Initialize());
  EXPECT_FALSE(Z->CopyFrom(&Drawable));  // no lockable source: the base refuses
}

TEST_F(TextureTest, ClearZeroesEveryTexel) {
  auto T = MakeTexture(3, 3);
  TPixelSurface Source;
  Number(Source, 3, 3);
  ASSERT_TRUE(T->CopyFromSurface(&Source));
  ASSERT_TRUE(T->Clear());
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(T->Surface.GetPixel(X, Y), 0u);
  TLockedPixels P;
  ASSERT_TRUE(T->Lock(P));
  EXPECT_FALSE(T->Clear());
}

TEST_F(TextureTest, DeviceEventsReachSubscribedTexturesOnly) {
  RendererLog().SetEnabled(false);
  auto Subscribed = MakeTexture(2, 2, true);
  auto Unsubscribed = MakeTexture(2, 2, false);
  B.Device->OnRelease()->Notify(B.Device.get(), nullptr);
  EXPECT_EQ(Subscribed->State(), TTextureState::Lost);
  EXPECT_EQ(Unsubscribed->State(), TTextureState::Initialized);
  Subscribed->FailDeviceRestore = true;
  B.Device->OnRestore()->Notify(B.Device.get(), nullptr);
  EXPECT_EQ(Subscribed->State(), TTextureState::NotRecovered);
  Subscribed.reset();  // unsubscribes
  B.Device->OnRelease()->Notify(B.Device.get(), nullptr);
  RendererLog().SetEnabled(true);
}

TEST_F(TextureTest, DrawableTextureSettings) {
  TRecordingDrawableTexture T(B.Device.get(), false);
  T.SetDepthStencil(TDepthStencil::Full);
  T.SetMultisamples(4);
  T.SetSize(Point2i(4, 4));
  EXPECT_FALSE(T.BeginDraw());
  ASSERT_TRUE(T.Initialize());
  T.SetDepthStencil(TDepthStencil::None);
  EXPECT_EQ(T.DepthStencil(), TDepthStencil::Full);
  EXPECT_EQ(T.Multisamples(), 4);
  EXPECT_TRUE(T.BeginDraw());
  T.EndDraw();
}

TEST(Device, InitializeAndFinalize) {
  TRecordingProvider Provider(nullptr);
  auto Device = Provider.CreateDevice();
  auto* State = dynamic_cast<TCustomStateDevice*>(Device.get());
  ASSERT_NE(State, nullptr);
  EXPECT_EQ(Device->Provider(), &Provider);
  EXPECT_EQ(Device->ImageFormatManager(), nullptr);
  EXPECT_EQ(Device->Context(), nullptr);
  EXPECT_NE(Device->OnRestore(), nullptr);
  EXPECT_TRUE(State->Initialize());
  EXPECT_FALSE(State->Initialize());
  EXPECT_TRUE(State->Initialized());
  State->Finalize();
  EXPECT_FALSE(State->Initialized());

  TRecordingDevice Failing(&Provider);
  Failing.FailInit = true;
  EXPECT_FALSE(Failing.Initialize());
  EXPECT_FALSE(Failing.Initialized());

  struct TBareProvider : TGraphicsDeviceProvider {
    using TGraphicsDeviceProvider::TGraphicsDeviceProvider;
    std::unique_ptr<TCustomDevice> CreateDevice() override { return nullptr; }
  } Base(nullptr);
  EXPECT_EQ(Base.CreateCanvas(nullptr), nullptr);
  EXPECT_EQ(Base.CreateLockableTexture(nullptr, false), nullptr);
  EXPECT_EQ(Base.CreateDrawableTexture(nullptr, true), nullptr);
}

}  // namespace
}  // namespace nuvek
