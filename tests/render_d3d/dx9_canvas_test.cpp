#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/render_d3d/blend_reference.h"
#include "tests/render_d3d/dx9_fixture.h"
#include "tests/render_d3d/quad_cases.h"

namespace nuvek::testing {
namespace {

constexpr TIntColor kRGB = 0x00FFFFFF;  // the X8R8G8B8 target keeps colour only

TEST(DX9Canvas, FillRectCoversExactlyThePixelsInside) {
  for (const TD3D9SharedMode mode : {TD3D9SharedMode::Vista, TD3D9SharedMode::Legacy}) {
    DX9Rig rig(16, 16, mode);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->FillRect(0, 0, 10, 10, 0xFFFF0000, TBlendingEffect::None);
    rig.Canvas->EndScene();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_EQ(rig.Pixel(x, y) & kRGB, (x < 10 && y < 10) ? 0xFF0000u : 0u) << x << "," << y;
  }
}

TEST(DX9Canvas, PixelsAndLinesAreNotShifted) {
  DX9Rig rig(16, 16);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->PutPixel(Point2f(3, 2), 0xFF00FF00);
  rig.Canvas->Line(Point2f(1, 5), Point2f(6, 5), TColorPair(0xFF0000FF));
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Pixel(3, 2) & kRGB, 0x00FF00u);
  // The line leaves out its last pixel.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(rig.Pixel(x, 5) & kRGB, (x >= 1 && x < 6) ? 0x0000FFu : 0u) << x;
}

TEST(DX9Canvas, BatchesStayWithinTheLimitsWhateverTheCaps) {
  DX9Rig rig(64, 64);
  ASSERT_EQ(rig.Context().Caps().MaxVertexIndex, 65535u);
  EXPECT_EQ(rig.Canvas->MaxAllowedVertices(), 4096);
  EXPECT_EQ(rig.Canvas->MaxAllowedIndices(), 4096);
  EXPECT_EQ(rig.Canvas->MaxAllowedPrimitives(), 3072);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  const int before = rig.Canvas->CacheStall();
  // 1,025 quads: 4,100 vertices do not fit one batch; the first 1,024 do.
  for (int i = 0; i < 1025; ++i) rig.Canvas->FillRect(float(i % 64), float(i / 64), 1, 1, 0xFFFFFFFF);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Canvas->CacheStall() - before, 2);
  // A call beyond the limits is dropped without drawing anything.
  rig.Fill(0xFF000000);
  std::vector<TPoint2f> points(4097, Point2f(1, 1));
  std::vector<TIntColor> colors(4097, 0xFFFFFFFF);
  std::vector<std::uint32_t> indices = {0, 1, 2};
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->DrawIndexedTriangles(points.data(), colors.data(), indices.data(), 4097, 1, TBlendingEffect::Normal);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Canvas->CacheStall(), 0);
}

// The bytes of the buffers the canvas left bound: (vertices, indices).
template <class TBuffer, class TDesc>
std::vector<std::uint8_t> BufferBytes(TBuffer* Buffer) {
  TDesc desc;
  void* p = nullptr;
  if (!Buffer || FAILED(Buffer->GetDesc(&desc)) || FAILED(Buffer->Lock(0, 0, &p, D3DLOCK_READONLY))) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(p);
  std::vector<std::uint8_t> out(bytes, bytes + desc.Size);
  Buffer->Unlock();
  return out;
}
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> BoundBatch() {
  IDirect3DDevice9* device = D3D9SharedDevice();
  ComPtr<IDirect3DVertexBuffer9> vertices;
  ComPtr<IDirect3DIndexBuffer9> indices;
  UINT offset = 0, stride = 0;
  EXPECT_EQ(device->GetStreamSource(0, vertices.GetAddressOf(), &offset, &stride), D3D_OK);
  EXPECT_EQ(device->GetIndices(indices.GetAddressOf()), D3D_OK);
  return {BufferBytes<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>(vertices.Get()),
          BufferBytes<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>(indices.Get())};
}

// Quads have their own path; it writes the bytes the general triangles write for the same
// corners: after other geometry in the batch, for solid quads, quads of a straight and of a
// premultiplied texture, a mapping without a texture, coordinates giving zeros, huge and
// non-finite values, and (from an empty batch, so that they fill it exactly) enough quads to
// fill a batch, so that the last ones start the next.
TEST(DX9Canvas, QuadsWriteTheBytesOfTheGeneralTriangles) {
  DX9Rig rig(200, 100);
  const TIntColor white = 0xFFFFFFFF;
  auto straight = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white);
  auto premultiplied = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white, false, true);
  enum { Solid, Straight, Premultiplied, MappingOnly };
  const int fill = rig.Canvas->MaxAllowedVertices() / 12 + 1;  // quads of three, past one batch
  for (const auto& [kind, repeat] : {std::pair{Solid, 1}, {Straight, 1}, {Premultiplied, 1}, {MappingOnly, 1},
                                      {Solid, fill}, {Straight, fill}, {Premultiplied, fill}, {MappingOnly, fill}}) {
    std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> batches[2];
    TCustomBaseTexture* used = kind == Straight ? straight.get() : kind == Premultiplied ? premultiplied.get() : nullptr;
    for (const bool general : {false, true}) {
      ASSERT_TRUE(rig.Canvas->BeginScene());
      DrawQuadCases(*rig.Canvas, kind == Solid, used, repeat == 1, repeat * 3, general);
      rig.Canvas->EndScene();
      batches[general] = BoundBatch();
    }
    // A single round follows the lead triangle; a run that fills batches starts in an empty
    // one, which holds as many quads as its limits allow.
    const TDX9Canvas& c = *rig.Canvas;
    const std::size_t count = std::size_t(repeat) * 3,
                      fit = std::size_t(std::min({c.MaxAllowedVertices() / 4, c.MaxAllowedIndices() / 6,
                                                  c.MaxAllowedPrimitives() / 2}));
    const std::size_t vertexBytes = (count > fit ? (count - fit) * 4 : 3 + 4 * count) * sizeof(TDX9Canvas::TVertexRecord);
    const std::size_t indexBytes = (count > fit ? (count - fit) * 6 : 3 + 6 * count) * 2;
    ASSERT_GE(batches[0].first.size(), vertexBytes);
    ASSERT_GE(batches[0].second.size(), indexBytes);
    EXPECT_EQ(std::memcmp(batches[0].first.data(), batches[1].first.data(), vertexBytes), 0) << kind << " " << repeat;
    EXPECT_EQ(std::memcmp(batches[0].second.data(), batches[1].second.data(), indexBytes), 0) << kind << " " << repeat;
  }
}

TEST(DX9Canvas, EachBlendingEffectCombinesSourceAndDestination) {
  DX9Rig rig(4, 4);
  for (const BlendCase& c : kBlendCases) {
    const std::string what = BlendCaseName(c);
    rig.Fill(kBlendDest);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    std::unique_ptr<TDX9LockableTexture> texture;
    if (c.Premultiplied) {
      texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &kBlendPremultipliedSource, false, true);
      rig.Canvas->UseTexture(texture.get(), Quad(0, 0, 1, 1));
      rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFFFFFFFF), c.Effect);
    } else {
      rig.Canvas->FillRect(0, 0, 4, 4, kBlendSource, c.Effect);
    }
    rig.Canvas->EndScene();
    const TIntColor expected =
        ReferenceBlend(c.Effect, c.Premultiplied, c.Premultiplied ? kBlendPremultipliedSource : kBlendSource, kBlendDest);
    ExpectNear(rig.Pixel(1, 2) & kRGB, expected & kRGB, what);
  }
  // A premultiplied texture blends from one, a straight one from its alpha.
  for (const bool premultiplied : {false, true}) {
    auto texel = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &kBlendPremultipliedSource, false, premultiplied);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->UseTexture(texel.get(), Quad(0, 0, 1, 1));
    rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
    rig.Canvas->EndScene();
    DWORD src = 0, dst = 0;
    D3D9SharedDevice()->GetRenderState(D3DRS_SRCBLEND, &src);
    D3D9SharedDevice()->GetRenderState(D3DRS_DESTBLEND, &dst);
    EXPECT_EQ(src, DWORD(premultiplied ? D3DBLEND_ONE : D3DBLEND_SRCALPHA));
    EXPECT_EQ(dst, DWORD(D3DBLEND_INVSRCALPHA));
  }
}

TEST(DX9Canvas, LuminanceTexturesReadAsGrey) {
  DX9Rig rig(4, 4);
  const std::uint8_t l8 = 0x80;
  const std::uint8_t a8l8[2] = {0x80, 0x00};  // luminance, then alpha 0: drawn as nothing
  auto grey = rig.MakeTexture(TPixelFormat::L8, 1, 1, &l8);
  auto clear = rig.MakeTexture(TPixelFormat::A8L8, 1, 1, a8l8);
  EXPECT_EQ(grey->PixelFormat(), TPixelFormat::L8);
  EXPECT_EQ(clear->PixelFormat(), TPixelFormat::A8L8);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->UseTexture(grey.get(), Quad(0, 0, 1, 1));
  rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFF40FF80), TBlendingEffect::None);
  rig.Canvas->UseTexture(clear.get(), Quad(0, 0, 1, 1));
  rig.Canvas->TexQuad(Quad(0, 0, 2, 2), TColorRect(0xFFFFFFFF), TBlendingEffect::None);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Pixel(3, 3) & kRGB, 0x208040u);  // half of each vertex channel
  EXPECT_EQ(rig.Pixel(0, 0) & kRGB, 0x208040u);  // alpha 0 fails the alpha test, even copying
}

TEST(DX9Canvas, ClipRectIsTheViewport) {
  DX9Rig rig(16, 16);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(0, 0, 16, 16));
  rig.Canvas->SetClipRect(IntRect(4, 4, 6, 6));
  D3DVIEWPORT9 vp;
  D3D9SharedDevice()->GetViewport(&vp);
  EXPECT_EQ(vp, (D3DVIEWPORT9{4, 4, 6, 6, 0.0f, 1.0f}));
  rig.Canvas->FillRect(0, 0, 16, 16, 0xFFFFFFFF, TBlendingEffect::None);
  // A rectangle starting before the origin is cut to it.
  rig.Canvas->SetClipRect(IntRect(-2, -2, 4, 3));
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(0, 0, 2, 1));
  rig.Canvas->SetClipRect(IntRect(0, 0, 16, 16));
  rig.Canvas->EndScene();
  int covered = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) covered += (rig.Pixel(x, y) & kRGB) == 0xFFFFFFu;
  EXPECT_EQ(covered, 36);
}

TEST(DX9Canvas, HasNoPalettes) {
  DX9Rig rig(4, 4);
  TIntColorPalette palette{};
  EXPECT_FALSE(rig.Canvas->SetPalette(palette));
  EXPECT_EQ(TDX9DeviceContext::NativeToFormat(TPixelFormat::I8), 0u);
  for (TPixelFormat f : {TPixelFormat::A2R2G2B2, TPixelFormat::X2R10G10B10, TPixelFormat::B8G8R8A8,
                         TPixelFormat::B8G8R8X8})
    EXPECT_EQ(TDX9DeviceContext::NativeToFormat(f), 0u);
  EXPECT_EQ(TDX9DeviceContext::FormatToNative(D3DFMT_L8), TPixelFormat::L8);
  EXPECT_EQ(TDX9DeviceContext::NativeToFormat(TPixelFormat::R16F), DWORD(D3DFMT_R16F));
}

TEST(DX9Device, ModeDecidesSupportAndFeatureVersion) {
  struct Case {
    TD3D9SharedMode Mode;
    TD3D9Support Support;
    int Version;
  };
  for (const Case c : {Case{TD3D9SharedMode::Vista, TD3D9Support::Vista, 0x901},
                       Case{TD3D9SharedMode::Legacy, TD3D9Support::Legacy, 0x900}}) {
    DX9Rig rig(4, 4, c.Mode);
    EXPECT_EQ(rig.Context().Support(), c.Support);
    EXPECT_EQ(rig.Device->TechFeatureVersion(), c.Version);
    EXPECT_EQ(rig.Context().DisplayMode().Format, D3DFMT_X8R8G8B8);
    EXPECT_TRUE(rig.Device->Clear(TClearTypes{TClearType::Color}, 0xFF336699));
    EXPECT_EQ(rig.Pixel(2, 2) & kRGB, 0x336699u);
    EXPECT_FALSE(rig.Device->Clear(TClearTypes{TClearType::Depth}, 0));  // no depth buffer bound
    static_cast<TFireDX9Device*>(rig.Device.get())->Finalize();
    EXPECT_EQ(rig.Context().Direct3DDevice(), nullptr);
    EXPECT_EQ(rig.Context().Caps().MaxVertexIndex, 0u);
  }
}

}  // namespace
}  // namespace nuvek::testing
