#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/render_d3d/blend_reference.h"
#include "tests/render_d3d/dx11_fixture.h"
#include "tests/render_d3d/quad_cases.h"

namespace nuvek::testing {
namespace {

TQuad UnitMapping() { return Quad(0, 0, 1, 1); }

TEST(DX11Canvas, FillRectCoversExactlyThePixelsInside) {
  DX11Rig rig(16, 16);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->FillRect(0, 0, 10, 10, 0xFFFF0000, TBlendingEffect::None);
  rig.Canvas->EndScene();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(rig.Pixel(x, y), (x < 10 && y < 10) ? 0xFFFF0000u : 0u) << x << "," << y;
}

TEST(DX11Canvas, PixelsAndLinesAddressWholePixels) {
  DX11Rig rig(16, 16);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->PutPixel(3, 4, 0xFF00FF00);
  rig.Canvas->Line(1, 10, 6, 10, TColorPair(0xFF0000FF));
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Pixel(3, 4), 0xFF00FF00u);
  EXPECT_EQ(rig.CountPixels(0xFF00FF00u), 1);
  // The end pixel of a line is left out, as Direct3D draws lines.
  for (int x = 1; x < 6; ++x) EXPECT_EQ(rig.Pixel(x, 10), 0xFF0000FFu) << x;
  EXPECT_EQ(rig.CountPixels(0xFF0000FFu), 5);
}

// The bytes of a buffer the canvas left bound, through a staging copy.
std::vector<std::uint8_t> ReadBack(ID3D11Buffer* Buffer) {
  ID3D11DeviceContext* context = D3D11SharedContext();
  D3D11_BUFFER_DESC desc;
  Buffer->GetDesc(&desc);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Buffer> staging;
  EXPECT_EQ(D3D11SharedDevice()->CreateBuffer(&desc, nullptr, staging.GetAddressOf()), S_OK);
  if (!staging) return {};
  context->CopyResource(staging.Get(), Buffer);
  D3D11_MAPPED_SUBRESOURCE mapped;
  EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
  std::vector<std::uint8_t> out(bytes, bytes + desc.ByteWidth);
  context->Unmap(staging.Get(), 0);
  return out;
}

std::vector<std::uint8_t> BoundVertices(UINT* Stride = nullptr) {
  ComPtr<ID3D11Buffer> vertices;
  UINT stride = 0, offset = 0;
  D3D11SharedContext()->IAGetVertexBuffers(0, 1, vertices.GetAddressOf(), &stride, &offset);
  if (Stride) *Stride = stride;
  EXPECT_TRUE(vertices);
  return vertices ? ReadBack(vertices.Get()) : std::vector<std::uint8_t>{};
}

TEST(DX11Canvas, PutPixelVertexIsInClipSpace) {
  DX11Rig rig(200, 100);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  rig.Canvas->PutPixel(10, 20, 0xFFFFFFFF);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Pixel(10, 20), 0xFFFFFFFFu);
  // Read the vertex back from the buffer the canvas left bound.
  UINT stride = 0;
  const std::vector<std::uint8_t> bytes = BoundVertices(&stride);
  EXPECT_EQ(stride, 20u);
  ASSERT_GE(bytes.size(), 20u);
  float vertex[5];
  std::memcpy(vertex, bytes.data(), sizeof vertex);
  EXPECT_FLOAT_EQ(vertex[0], -0.895f);
  EXPECT_FLOAT_EQ(vertex[1], 0.59f);
  std::uint32_t rgba;
  std::memcpy(&rgba, &vertex[2], 4);
  EXPECT_EQ(rgba, 0xFFFFFFFFu);
  EXPECT_EQ(vertex[3], 0.0f);
  EXPECT_EQ(vertex[4], 0.0f);
}

// The vector loops that write the batch against the per-vertex arithmetic: vertex counts
// that leave a tail, calls joining a batch (moved indices), indices out of range (clamped
// to the call's first vertex, also with the top bit set), coordinates giving zeros, huge
// and non-finite values, with and without texture.
TEST(DX11Canvas, BatchedVerticesAndIndicesMatchThePerVertexArithmetic) {
  const float inf = INFINITY, nan = NAN;
  const std::vector<TPoint2f> points = {Point2f(0, 0),          Point2f(100, 50),      Point2f(-3.25f, 7.5f),
                                        Point2f(199.9f, 99.99f), Point2f(1e30f, -1e30f), Point2f(inf, -inf),
                                        Point2f(nan, 0.1f),      Point2f(0.3f, nan),    Point2f(-0.0f, 100)};
  const std::vector<std::uint32_t> indices = {0, 1, 2, 8, 7, 9, 0x80000000u, 3, 0xFFFFFFFFu, 5, 4, 6, 2, 2, 1};
  std::vector<TIntColor> colors;
  std::vector<TPoint2f> texCoords;
  for (std::size_t i = 0; i < points.size(); ++i) {
    colors.push_back(0x80000000u + TIntColor(i) * 0x010203u + 0x00FF0011u);
    texCoords.push_back(Point2f(float(i) / 7, 1 - float(i) / 3));
  }
  DX11Rig rig(200, 100);
  const TIntColor white = 0xFFFFFFFF;
  auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white);
  for (const bool textured : {false, true})
    for (const int vertexCount : {1, 2, 3, 8, 9}) {
      // Two calls in one batch; the second's indices follow the first's vertices.
      const int calls[2][2] = {{vertexCount, 5}, {3, 4}};  // vertices, triangles (indices / 3)
      ASSERT_TRUE(rig.Canvas->BeginScene());
      for (const auto& call : calls) {
        if (textured)
          rig.Canvas->DrawTexturedTriangles(texture.get(), points.data(), texCoords.data(), colors.data(), indices.data(),
                                            call[0], call[1], TBlendingEffect::Normal);
        else
          rig.Canvas->DrawIndexedTriangles(points.data(), colors.data(), indices.data(), call[0], call[1],
                                           TBlendingEffect::Normal);
      }
      rig.Canvas->EndScene();
      const std::vector<std::uint8_t> vertexBytes = BoundVertices();
      ComPtr<ID3D11Buffer> indexBuffer;
      DXGI_FORMAT format;
      UINT offset = 0;
      D3D11SharedContext()->IAGetIndexBuffer(indexBuffer.GetAddressOf(), &format, &offset);
      ASSERT_TRUE(indexBuffer);
      const std::vector<std::uint8_t> indexBytes = ReadBack(indexBuffer.Get());
      int base = 0, at = 0;
      for (const auto& call : calls) {
        for (int i = 0; i < call[0]; ++i) {
          const float nx = 100, ny = 50;
          const float expected[2] = {(points[i].X - nx) / nx, (ny - points[i].Y) / ny};
          const std::uint8_t* v = vertexBytes.data() + std::size_t(base + i) * 20;
          EXPECT_EQ(std::memcmp(v, expected, 8), 0) << textured << " " << vertexCount << " vertex " << base + i;
          std::uint32_t rgba;
          std::memcpy(&rgba, v + 8, 4);
          EXPECT_EQ(rgba, SwapRedBlue(colors[i])) << vertexCount << " vertex " << base + i;
          const TPoint2f uv = textured ? texCoords[i] : Point2f(0, 0);
          EXPECT_EQ(std::memcmp(v + 12, &uv, 8), 0) << textured << " " << vertexCount << " vertex " << base + i;
        }
        for (int i = 0; i < call[1] * 3; ++i, ++at) {
          std::uint16_t index;
          std::memcpy(&index, indexBytes.data() + 2 * at, 2);
          const std::uint32_t expected = indices[i] < std::uint32_t(call[0]) ? indices[i] : 0;
          EXPECT_EQ(index, expected + base) << textured << " " << vertexCount << " index " << at;
        }
        base += call[0];
      }
    }
}

// The bytes the canvas left in its bound buffers: (vertices, indices).
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> BoundBatch() {
  ComPtr<ID3D11Buffer> indexBuffer;
  DXGI_FORMAT format;
  UINT offset = 0;
  D3D11SharedContext()->IAGetIndexBuffer(indexBuffer.GetAddressOf(), &format, &offset);
  EXPECT_TRUE(indexBuffer);
  return {BoundVertices(), indexBuffer ? ReadBack(indexBuffer.Get()) : std::vector<std::uint8_t>{}};
}

// Quads have their own path; it writes the bytes the general triangles write for the same
// corners: after other geometry in the batch, for solid and textured quads, a texture
// mapping without a texture, coordinates giving zeros, huge and non-finite values, and
// enough quads to fill a batch, so that the last ones start the next.
TEST(DX11Canvas, QuadsWriteTheBytesOfTheGeneralTriangles) {
  DX11Rig rig(200, 100);
  const TIntColor white = 0xFFFFFFFF;
  auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white);
  enum { Solid, Textured, MappingOnly };
  for (const auto& [kind, repeat] : {std::pair{Solid, 1}, {Textured, 1}, {MappingOnly, 1}, {Solid, 456},
                                      {Textured, 456}, {MappingOnly, 456}}) {
    std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> batches[2];
    for (const bool general : {false, true}) {
      ASSERT_TRUE(rig.Canvas->BeginScene());
      DrawQuadCases(*rig.Canvas, kind == Solid, kind == Textured ? texture.get() : nullptr, true, repeat * 3, general);
      rig.Canvas->EndScene();
      batches[general] = BoundBatch();
    }
    // The first batch holds the lead triangle and as many quads as its indices allow.
    const std::size_t count = std::size_t(repeat) * 3, fit = (TDX11Canvas::kMaxIndices - 3) / 6;
    const std::size_t vertexBytes = count > fit ? (count - fit) * 4 * 20 : (3 + 4 * count) * 20;
    const std::size_t indexBytes = count > fit ? (count - fit) * 6 * 2 : (3 + 6 * count) * 2;
    ASSERT_GE(batches[0].first.size(), vertexBytes);
    ASSERT_GE(batches[0].second.size(), indexBytes);
    EXPECT_EQ(std::memcmp(batches[0].first.data(), batches[1].first.data(), vertexBytes), 0) << kind << " " << repeat;
    EXPECT_EQ(std::memcmp(batches[0].second.data(), batches[1].second.data(), indexBytes), 0) << kind << " " << repeat;
  }
}

TEST(DX11Canvas, EachBlendingEffectCombinesSourceAndDestination) {
  DX11Rig rig(4, 4);
  for (const BlendCase& c : kBlendCases) {
    const std::string what = BlendCaseName(c);
    rig.Fill(kBlendDest);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    std::unique_ptr<TDX11LockableTexture> texture;
    if (c.Premultiplied) {
      // A premultiplied texel drawn with white: the texel itself is the source.
      texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &kBlendPremultipliedSource, false, true);
      rig.Canvas->UseTexture(texture.get(), UnitMapping());
      rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFFFFFFFF), c.Effect);
    } else {
      rig.Canvas->FillRect(0, 0, 4, 4, kBlendSource, c.Effect);
    }
    rig.Canvas->EndScene();
    ExpectNear(rig.Pixel(1, 2), ReferenceBlend(c.Effect, c.Premultiplied, c.Premultiplied ? kBlendPremultipliedSource : kBlendSource, kBlendDest),
               what);
  }
}

TEST(DX11Canvas, PremultipliedTextureWithNormalBlendsFromOne) {
  DX11Rig rig(4, 4);
  const TIntColor texel = 0x80808080;
  for (const bool premultiplied : {false, true}) {
    auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &texel, false, premultiplied);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->UseTexture(texture.get(), UnitMapping());
    rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(0xFFFFFFFF), TBlendingEffect::Normal);
    rig.Canvas->EndScene();
    ComPtr<ID3D11BlendState> state;
    D3D11SharedContext()->OMGetBlendState(state.GetAddressOf(), nullptr, nullptr);
    ASSERT_TRUE(state);
    D3D11_BLEND_DESC desc;
    state->GetDesc(&desc);
    EXPECT_EQ(desc.RenderTarget[0].SrcBlend, premultiplied ? D3D11_BLEND_ONE : D3D11_BLEND_SRC_ALPHA);
    EXPECT_EQ(desc.RenderTarget[0].DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(desc.RenderTarget[0].SrcBlendAlpha, D3D11_BLEND_ONE);
    EXPECT_EQ(desc.RenderTarget[0].DestBlendAlpha, D3D11_BLEND_ONE);
  }
}

TEST(DX11Canvas, TextureFormatsPickTheirPrograms) {
  struct Case {
    const char* Name;
    TPixelFormat Format;
    std::vector<std::uint8_t> Texel;
    TIntColor VertexColor, Expected;
  };
  const Case cases[] = {
      {"A8R8G8B8", TPixelFormat::A8R8G8B8, {0x40, 0x80, 0xFF, 0x80}, 0xFF80FFFF, 0x80808040},
      // Coverage from the texture, colour from the vertex.
      {"A8", TPixelFormat::A8, {0x80}, 0xFFFF0000, 0x80FF0000},
      // Luminance scales the vertex colour; alpha stays the vertex's.
      {"L8", TPixelFormat::L8, {0x80}, 0xC0FF8000, 0xC0804000},
      {"A8L8", TPixelFormat::A8L8, {0x80, 0x40}, 0xFFFFFFFF, 0x40808080},
      // Indexed: the palette entry, whatever the vertex colour.
      {"I8", TPixelFormat::I8, {2}, 0xFFFF0000, 0xFF123456},
  };
  DX11Rig rig(4, 4);
  TIntColorPalette palette{};
  palette[2] = 0xFF123456;
  palette[3] = 0xFFFFFFFF;
  ASSERT_TRUE(rig.Canvas->SetPalette(palette));
  for (const Case& c : cases) {
    auto texture = rig.MakeTexture(c.Format, 1, 1, c.Texel.data());
    rig.Fill(0);
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->UseTexture(texture.get(), UnitMapping());
    rig.Canvas->TexQuad(Quad(0, 0, 4, 4), TColorRect(c.VertexColor), TBlendingEffect::None);
    rig.Canvas->EndScene();
    ExpectNear(rig.Pixel(2, 1), c.Expected, c.Name);
  }
}

TEST(DX11Canvas, IndexedTexturesArePointSampledThroughThePalette) {
  DX11Rig rig(8, 2);
  TIntColorPalette palette{};
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | TIntColor(i) << 16 | TIntColor(255 - i);
  ASSERT_TRUE(rig.Canvas->SetPalette(palette));
  const std::uint8_t indices[4] = {0, 1, 254, 255};
  auto texture = rig.MakeTexture(TPixelFormat::I8, 4, 1, indices);
  ASSERT_TRUE(rig.Canvas->BeginScene());  // Antialias is on: other textures would be filtered
  rig.Canvas->UseTexture(texture.get(), UnitMapping());
  rig.Canvas->TexQuad(Quad(0, 0, 8, 2), TColorRect(0xFFFFFFFF), TBlendingEffect::None);
  rig.Canvas->EndScene();
  for (int x = 0; x < 8; ++x) EXPECT_EQ(rig.Pixel(x, 1), palette[indices[x / 2]]) << x;
}

TEST(DX11Canvas, BatchesBreakOnlyWhenTheStateChanges) {
  // N: FillRect Normal, A: FillRect Add, T: TexQuad, t: TexQuad of another texture.
  const struct {
    const char* Steps;
    int Draws;
  } cases[] = {{"NNT", 2}, {"NNAT", 3}, {"NAN", 3}, {"NTN", 3}, {"TT", 1}, {"TtT", 3}, {"", 0}};
  DX11Rig rig(16, 16);
  const TIntColor white = 0xFFFFFFFF;
  auto first = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white);
  auto second = rig.MakeTexture(TPixelFormat::A8R8G8B8, 1, 1, &white);
  for (const auto& c : cases) {
    ASSERT_TRUE(rig.Canvas->BeginScene());
    for (const char* s = c.Steps; *s; ++s) {
      switch (*s) {
        case 'N': rig.Canvas->FillRect(0, 0, 4, 4, 0xFF00FF00, TBlendingEffect::Normal); break;
        case 'A': rig.Canvas->FillRect(4, 0, 4, 4, 0xFF00FF00, TBlendingEffect::Add); break;
        case 'T':
        case 't':
          rig.Canvas->UseTexture(*s == 'T' ? first.get() : second.get(), UnitMapping());
          rig.Canvas->TexQuad(Quad(8, 8, 4, 4), TColorRect(white), TBlendingEffect::Normal);
          break;
      }
    }
    rig.Canvas->EndScene();
    EXPECT_EQ(rig.Canvas->CacheStall(), c.Draws) << c.Steps;
  }
}

TEST(DX11Canvas, IndexLimitFlushesAfter1365Quads) {
  DX11Rig rig(64, 64);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  for (int i = 0; i < 2000; ++i) {
    if (i == 1365) {
      EXPECT_EQ(rig.Canvas->CacheStall(), 0);
    }
    if (i == 1366) {
      EXPECT_EQ(rig.Canvas->CacheStall(), 1);
    }
    const float x = float(i % 64), y = float(i / 64);
    rig.Canvas->FillQuad(Quad(x, y, 1, 1), TColorRect(0xFFFF00FF), TBlendingEffect::None);
  }
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Canvas->CacheStall(), 2);
  EXPECT_EQ(rig.CountPixels(0xFFFF00FFu), 2000);
}

TEST(DX11Canvas, OversizedGeometryIsLoggedAndDroppedAlone) {
  for (const int count : {8192, 8193}) {
    LogCapture log;
    DX11Rig rig(16, 16);
    // One full-target triangle; the other vertices only make the call big.
    std::vector<TPoint2f> vertices(std::size_t(count), Point2f(0, 0));
    vertices[1] = Point2f(64, 0);
    vertices[2] = Point2f(0, 64);
    std::vector<TIntColor> colors(std::size_t(count), 0xFF0000FF);
    const std::uint32_t indices[3] = {0, 1, 2};
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->FillRect(0, 0, 2, 2, 0xFFFF0000, TBlendingEffect::None);
    rig.Canvas->DrawIndexedTriangles(vertices.data(), colors.data(), indices, count, 1, TBlendingEffect::None);
    rig.Canvas->EndScene();
    const bool dropped = count > 8192;
    EXPECT_EQ(rig.Pixel(1, 1), dropped ? 0xFFFF0000u : 0xFF0000FFu) << count;
    EXPECT_EQ(rig.Pixel(8, 4), dropped ? 0u : 0xFF0000FFu) << count;
    EXPECT_EQ(log.Text().find("Geometry passed to canvas is too big to be rendered.") != std::string::npos, dropped)
        << count;
  }
}

TEST(DX11Canvas, TriangleCountBeyondTheBatchIsRefusedWithoutWrapping) {
  LogCapture log;
  DX11Rig rig(4, 4);
  const TPoint2f vertices[3] = {Point2f(0, 0), Point2f(8, 0), Point2f(0, 8)};
  const TIntColor colors[3] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
  const std::uint32_t indices[3] = {0, 1, 2};
  ASSERT_TRUE(rig.Canvas->BeginScene());
  // Three times this count wraps to 2 in 32 bits.
  rig.Canvas->DrawIndexedTriangles(vertices, colors, indices, 3, 0x55555556, TBlendingEffect::None);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.CountPixels(0), 16);
  EXPECT_NE(log.Text().find("Geometry passed to canvas is too big to be rendered."), std::string::npos);
}

TEST(DX11Canvas, ClipRectFlushesOnlyWhenItChanges) {
  DX11Rig rig(16, 16);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(0, 0, 16, 16));
  rig.Canvas->FillRect(0, 0, 16, 8, 0xFF00FF00, TBlendingEffect::None);
  rig.Canvas->SetClipRect(IntRect(0, 0, 16, 16));
  rig.Canvas->FillRect(0, 8, 16, 8, 0xFF00FF00, TBlendingEffect::None);
  EXPECT_EQ(rig.Canvas->CacheStall(), 0);
  rig.Canvas->SetClipRect(IntRect(2, 3, 4, 5));
  EXPECT_EQ(rig.Canvas->CacheStall(), 1);
  rig.Canvas->FillRect(0, 0, 16, 16, 0xFFFF0000, TBlendingEffect::None);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.Canvas->CacheStall(), 2);
  EXPECT_EQ(rig.CountPixels(0xFFFF0000u), 4 * 5);
  EXPECT_EQ(rig.Pixel(2, 3), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(5, 7), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(6, 7), 0xFF00FF00u);
}

TEST(DX11Canvas, SceneStartsWithTheViewportAsClipRect) {
  DX11Rig rig(16, 16);
  D3D11_VIEWPORT viewport;
  viewport.TopLeftX = 4;
  viewport.TopLeftY = 2;
  viewport.Width = 8;
  viewport.Height = 6;
  viewport.MaxDepth = 1;
  D3D11SharedContext()->RSSetViewports(1, &viewport);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(4, 2, 8, 6));
  // Canvas coordinates are viewport coordinates.
  rig.Canvas->FillRect(0, 0, 100, 100, 0xFF00FF00, TBlendingEffect::None);
  rig.Canvas->PutPixel(0, 0, 0xFFFF0000);
  rig.Canvas->EndScene();
  EXPECT_EQ(rig.CountPixels(0xFF00FF00u), 8 * 6 - 1);
  EXPECT_EQ(rig.Pixel(4, 2), 0xFFFF0000u);
  // A viewport between whole pixels rounds to the nearest, halves to even.
  viewport.TopLeftX = 2.5f;
  viewport.TopLeftY = 1.5f;
  viewport.Width = 8.5f;
  viewport.Height = 4.5f;
  D3D11SharedContext()->RSSetViewports(1, &viewport);
  ASSERT_TRUE(rig.Canvas->BeginScene());
  EXPECT_EQ(rig.Canvas->ClipRect(), IntRect(2, 2, 8, 4));
  rig.Canvas->EndScene();
}

TEST(DX11Canvas, SamplingFollowsTheAttributes) {
  DX11Rig rig(4, 1);
  // Two texels stretched over four pixels: point sampling repeats them, linear blends.
  const TIntColor texels[2] = {0xFF000000, 0xFFFFFFFF};
  auto texture = rig.MakeTexture(TPixelFormat::A8R8G8B8, 2, 1, texels);
  for (const bool antialias : {false, true}) {
    ASSERT_TRUE(rig.Canvas->BeginScene());
    rig.Canvas->SetAttributes(antialias ? TCanvasAttributes{TCanvasAttribute::Antialias} : TCanvasAttributes{});
    rig.Canvas->UseTexture(texture.get(), Quad(0.25f, 0, 0.5f, 1));  // texel centre to texel centre
    rig.Canvas->TexQuad(Quad(0, 0, 4, 1), TColorRect(0xFFFFFFFF), TBlendingEffect::None);
    rig.Canvas->EndScene();
    if (antialias) {
      EXPECT_GT(rig.Pixel(1, 0) & 0xFF, 0u);
      EXPECT_LT(rig.Pixel(1, 0) & 0xFF, 0xFFu);
    } else {
      EXPECT_EQ(rig.Pixel(0, 0), 0xFF000000u);
      EXPECT_EQ(rig.Pixel(1, 0), 0xFF000000u);
      EXPECT_EQ(rig.Pixel(2, 0), 0xFFFFFFFFu);
      EXPECT_EQ(rig.Pixel(3, 0), 0xFFFFFFFFu);
    }
  }
}

TEST(DX11Canvas, InitializationNeedsADirect3D11Device) {
  TFireDX11Provider provider(nullptr);
  auto device = provider.CreateDevice();  // not initialized: no shared device taken yet
  auto canvas = provider.CreateCanvas(device.get());
  EXPECT_FALSE(canvas->Initialize());
  auto none = provider.CreateCanvas(nullptr);
  EXPECT_FALSE(none->Initialize());
}

}  // namespace
}  // namespace nuvek::testing
