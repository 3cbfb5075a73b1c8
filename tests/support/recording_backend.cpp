#include "tests/support/recording_backend.h"

#include <cmath>

namespace nuvek {

float TRecordedCall::CoveredArea() const {
  float Area = 0.0f;
  for (int T = 0; T < TriangleCount(); ++T) {
    const TPoint2f A = TriangleVertex(T, 0), B = TriangleVertex(T, 1), C = TriangleVertex(T, 2);
    Area += std::fabs((B.X - A.X) * (C.Y - A.Y) - (C.X - A.X) * (B.Y - A.Y)) * 0.5f;
  }
  return Area;
}

std::vector<const TRecordedCall*> TRecordingCanvas::CallsOf(TRecordedTopology Topology) const {
  std::vector<const TRecordedCall*> Result;
  for (const TRecordedCall& Call : Calls)
    if (Call.Topology == Topology) Result.push_back(&Call);
  return Result;
}

void TRecordingCanvas::PutPixel(const TPoint2f& Point, TIntColor Color) {
  if (!Recording) return;
  TRecordedCall& Call = Calls.emplace_back();
  Call.Topology = TRecordedTopology::Points;
  Call.Vertices = {Point};
  Call.Colors = {Color};
  Call.ClipRect = CurrentClipRect;
}

void TRecordingCanvas::Line(const TPoint2f& SrcPoint, const TPoint2f& DestPoint, const TColorPair& Color) {
  if (!Recording) return;
  TRecordedCall& Call = Calls.emplace_back();
  Call.Topology = TRecordedTopology::Lines;
  Call.Vertices = {SrcPoint, DestPoint};
  Call.Colors = {Color.First, Color.Second};
  Call.ClipRect = CurrentClipRect;
}

void TRecordingCanvas::DrawIndexedTriangles(const TPoint2f* Vertices, const TIntColor* Colors,
                                            const std::uint32_t* Indices, int VertexCount, int TriangleCount,
                                            TBlendingEffect BlendingEffect) {
  if (!Recording) return;
  TRecordedCall& Call = Calls.emplace_back();
  Call.Vertices.assign(Vertices, Vertices + VertexCount);
  Call.Colors.assign(Colors, Colors + VertexCount);
  Call.Indices.assign(Indices, Indices + std::size_t(TriangleCount) * 3);
  Call.Effect = BlendingEffect;
  Call.ClipRect = CurrentClipRect;
}

void TRecordingCanvas::DrawTexturedTriangles(TCustomBaseTexture* Texture, const TPoint2f* Vertices,
                                             const TPoint2f* TexCoords, const TIntColor* Colors,
                                             const std::uint32_t* Indices, int VertexCount, int TriangleCount,
                                             TBlendingEffect BlendingEffect) {
  if (!Recording) return;
  TRecordedCall& Call = Calls.emplace_back();
  Call.Textured = true;
  Call.Texture = Texture;
  Call.Vertices.assign(Vertices, Vertices + VertexCount);
  Call.TexCoords.assign(TexCoords, TexCoords + VertexCount);
  Call.Colors.assign(Colors, Colors + VertexCount);
  Call.Indices.assign(Indices, Indices + std::size_t(TriangleCount) * 3);
  Call.Effect = BlendingEffect;
  Call.ClipRect = CurrentClipRect;
}

bool TRecordingCanvas::InitCanvas() {
  ++InitCount;
  return !FailInit;
}

bool TRecordingCanvas::BeginDraw() {
  ++BeginDrawCount;
  return !FailBeginDraw;
}

bool TRecordingCanvas::DeviceRestore() {
  ++DeviceRestoreCount;
  return !FailDeviceRestore;
}

bool TRecordingLockableTexture::DoInitialize() {
  if (FailInitialize || Width() <= 0 || Height() <= 0) return false;
  if (PixelFormat() == TPixelFormat::Unknown) SetPixelFormat(TPixelFormat::A8R8G8B8);
  if (!Surface.SetSize(Width(), Height(), PixelFormat())) return false;
  SetPixelFormat(Surface.PixelFormat());
  SetBytesPerPixel(static_cast<int>(Surface.BytesPerPixel()));
  Surface.Clear();
  return true;
}

bool TRecordingLockableTexture::DoLock(const TIntRect& Rect, TLockedPixels& LockedPixels) {
  ++LockCount;
  return LockSurfacePixels(&Surface, Rect, LockedPixels);
}

bool TRecordingLockableTexture::DeviceRestore() {
  if (State() != TTextureState::Lost) return true;
  SetState(FailDeviceRestore ? TTextureState::NotRecovered : TTextureState::Initialized);
  return !FailDeviceRestore;
}

void TRecordingLockableTexture::DeviceRelease() {
  if (State() == TTextureState::Initialized) SetState(TTextureState::Lost);
}

bool TRecordingDrawableTexture::BeginDraw() {
  if (State() != TTextureState::Initialized || Drawing) return false;
  Drawing = true;
  return true;
}

TRecordingDevice::TRecordingDevice(TCustomDeviceProvider* AProvider) : TCustomStateDevice(AProvider) {
  FTechnology = TDeviceTechnology::Software;
  FTechFeatures = TTechnologyFeatures{TTechnologyFeature::Software};
}

bool TRecordingDevice::Clear(TClearTypes, TIntColor ColorValue, float, unsigned) {
  ++ClearCount;
  LastClearColor = ColorValue;
  return Initialized();
}

std::unique_ptr<TCustomDevice> TRecordingProvider::CreateDevice() { return std::make_unique<TRecordingDevice>(this); }

std::unique_ptr<TCustomCanvas> TRecordingProvider::CreateCanvas(TCustomDevice* Device) {
  return std::make_unique<TRecordingCanvas>(Device);
}

std::unique_ptr<TCustomLockableTexture> TRecordingProvider::CreateLockableTexture(TCustomDevice* Device,
                                                                                  bool AutoSubscribe) {
  auto Texture = std::make_unique<TRecordingLockableTexture>(Device, AutoSubscribe);
  Texture->FailInitialize = FailTextureInitialize;
  return Texture;
}

std::unique_ptr<TCustomDrawableTexture> TRecordingProvider::CreateDrawableTexture(TCustomDevice* Device,
                                                                                  bool AutoSubscribe) {
  return std::make_unique<TRecordingDrawableTexture>(Device, AutoSubscribe);
}

TRecordingBackend::TRecordingBackend()
    : Formats(std::make_unique<TImageFormatManager>()),
      Provider(std::make_unique<TRecordingProvider>(Formats.get())),
      Device(std::make_unique<TRecordingDevice>(Provider.get())),
      Canvas(std::make_unique<TRecordingCanvas>(Device.get())) {
  Device->Initialize();
  Canvas->Initialize();
}

TRecordingBackend::~TRecordingBackend() = default;

}  // namespace nuvek
