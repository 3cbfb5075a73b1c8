#pragma once

// A recording renderer backend for tests: the provider makes a device, a canvas that
// records every backend call, and textures whose pixels live in a system-memory surface.
// It draws nothing. Typical use:
//
//   TRecordingBackend B;                       // manager + provider + device + canvas
//   B.Canvas->FillRect(FloatRect(10, 20, 30, 40), 0xFF00FF00);
//   const TRecordedCall& Call = B.Canvas->Calls.back();
//   Call.Topology == TRecordedTopology::Triangles, Call.Vertices[0] == Point2f(10, 20),
//   Call.Colors, Call.Indices, Call.Texture, Call.TexCoords, Call.Effect, Call.ClipRect
//
// Turn `Recording` off to keep the backend as a null sink (benchmarks).

#include <cstdint>
#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/device.h"
#include "render/event_notifier.h"
#include "render/image_format.h"
#include "render/pixel_surface.h"
#include "render/texture.h"

namespace nuvek {

enum class TRecordedTopology { Points, Lines, Triangles };

// One backend call of the canvas.
struct TRecordedCall {
  TRecordedTopology Topology = TRecordedTopology::Triangles;
  bool Textured = false;                 // DrawTexturedTriangles
  std::vector<TPoint2f> Vertices;        // pixel: 1 point; line: 2 points
  std::vector<TPoint2f> TexCoords;       // textured triangles only
  std::vector<TIntColor> Colors;         // one per vertex
  std::vector<std::uint32_t> Indices;    // triangles only, 3 per triangle
  TCustomBaseTexture* Texture = nullptr; // textured triangles only
  TBlendingEffect Effect = TBlendingEffect::Unknown;  // triangles only
  TIntRect ClipRect = ZeroIntRect;       // the clip rectangle when the call was made

  int TriangleCount() const { return static_cast<int>(Indices.size() / 3); }
  // Corner (0..2) of a triangle, through the index list.
  TPoint2f TriangleVertex(int Triangle, int Corner) const { return Vertices[Indices[Triangle * 3 + Corner]]; }
  TIntColor TriangleColor(int Triangle, int Corner) const { return Colors[Indices[Triangle * 3 + Corner]]; }
  // Sum of the triangles' areas in square pixels.
  float CoveredArea() const;
};

class TRecordingCanvas : public TCustomCanvas {
 public:
  using TCustomCanvas::Line;
  using TCustomCanvas::PutPixel;

  explicit TRecordingCanvas(TCustomDevice* ADevice) : TCustomCanvas(ADevice) {}
  ~TRecordingCanvas() override { Finalize(); }

  // Every call made while Recording is on, in order.
  std::vector<TRecordedCall> Calls;
  bool Recording = true;

  // Lifecycle counters and switches.
  int InitCount = 0, DoneCount = 0, BeginDrawCount = 0, EndDrawCount = 0, FlushCount = 0;
  int UpdateAttributesCount = 0, DeviceRestoreCount = 0, DeviceReleaseCount = 0;
  bool FailInit = false, FailBeginDraw = false, FailDeviceRestore = false;

  // The current scissor rectangle; starts as a 1024 x 768 target.
  TIntRect CurrentClipRect = IntRect(0, 0, 1024, 768);

  void ClearCalls() { Calls.clear(); }
  // Calls of one topology only.
  std::vector<const TRecordedCall*> CallsOf(TRecordedTopology Topology) const;

  TIntRect GetClipRect() override { return CurrentClipRect; }
  void SetClipRect(const TIntRect& Value) override { CurrentClipRect = Value; }
  void PutPixel(const TPoint2f& Point, TIntColor Color) override;
  void Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) override;
  void DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors, const std::uint32_t* Indices,
                            int VertexCount, int TriangleCount, TBlendingEffect BlendingEffect) override;
  void DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices, const TPoint2f* TexCoords,
                             const TIntColor* Colors, const std::uint32_t* Indices, int VertexCount,
                             int TriangleCount, TBlendingEffect BlendingEffect) override;
  void Flush() override { ++FlushCount; }

 protected:
  bool InitCanvas() override;
  void DoneCanvas() override { ++DoneCount; }
  bool BeginDraw() override;
  void EndDraw() override { ++EndDrawCount; }
  bool DeviceRestore() override;
  void DeviceRelease() override { ++DeviceReleaseCount; }
  void UpdateAttributes() override { ++UpdateAttributesCount; }
};

// Keeps its pixels in Surface (format Unknown becomes A8R8G8B8 at initialization).
class TRecordingLockableTexture : public TCustomLockableTexture {
 public:
  using TCustomLockableTexture::TCustomLockableTexture;
  ~TRecordingLockableTexture() override { Finalize(); }

  TPixelSurface Surface;
  int LockCount = 0, UnlockCount = 0;
  bool FailInitialize = false, FailDeviceRestore = false;

  bool DeviceRestore() override;
  void DeviceRelease() override;

 protected:
  bool DoInitialize() override;
  void DoFinalize() override { Surface.SetSize(0, 0, TPixelFormat::Unknown); }
  bool DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) override;
  bool DoUnlock() override {
    ++UnlockCount;
    return true;
  }
};

class TRecordingDrawableTexture : public TCustomDrawableTexture {
 public:
  using TCustomDrawableTexture::TCustomDrawableTexture;
  ~TRecordingDrawableTexture() override { Finalize(); }

  bool Drawing = false;
  bool BeginDraw() override;
  void EndDraw() override { Drawing = false; }
};

class TRecordingDevice : public TCustomStateDevice {
 public:
  explicit TRecordingDevice(TCustomDeviceProvider* AProvider);
  ~TRecordingDevice() override { Finalize(); }

  int ClearCount = 0;
  TIntColor LastClearColor = 0;
  bool FailInit = false;

  bool Clear(TClearTypes ClearTypes, TIntColor ColorValue, float DepthValue = 1.0f,
             unsigned StencilValue = 0) override;

 protected:
  bool InitDevice() override { return !FailInit; }
};

class TRecordingProvider : public TGraphicsDeviceProvider {
 public:
  using TGraphicsDeviceProvider::TGraphicsDeviceProvider;

  // Makes every new lockable texture fail Initialize (simulates a device out of memory).
  bool FailTextureInitialize = false;

  std::unique_ptr<TCustomDevice> CreateDevice() override;
  std::unique_ptr<TCustomCanvas> CreateCanvas(TCustomDevice* Device) override;
  std::unique_ptr<TCustomLockableTexture> CreateLockableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
  std::unique_ptr<TCustomDrawableTexture> CreateDrawableTexture(TCustomDevice* Device, bool AutoSubscribe) override;
};

// A whole recording renderer, initialized: an image format manager (with no handlers unless
// a test adds some), the provider, a device and a canvas.
struct TRecordingBackend {
  TRecordingBackend();
  ~TRecordingBackend();

  std::unique_ptr<TImageFormatManager> Formats;
  std::unique_ptr<TRecordingProvider> Provider;
  std::unique_ptr<TRecordingDevice> Device;
  std::unique_ptr<TRecordingCanvas> Canvas;
};

}  // namespace nuvek
