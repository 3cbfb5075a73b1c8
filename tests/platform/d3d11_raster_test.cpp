#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/d3d11/draw_input.h"
#include "platform/raster/draw_pipeline.h"
#include "platform/raster/pixel_kernels.h"
#include "tests/platform/d3d11_test_programs.h"

namespace nuvek::testing {
namespace {

constexpr std::uint32_t kRed = 0xFF0000FF;  // r, g, b, a bytes: opaque red

std::vector<TestVertex> Rect(float l, float t, float r, float b, std::uint32_t rgba, float u0 = 0, float v0 = 0,
                             float u1 = 0, float v1 = 0) {
  return {{l, t, rgba, u0, v0}, {r, t, rgba, u1, v0}, {r, b, rgba, u1, v1},
          {r, b, rgba, u1, v1}, {l, b, rgba, u0, v1}, {l, t, rgba, u0, v0}};
}

TEST(D3D11Raster, RectangleCoversPixelsWhoseCentresItContains) {
  Rig rig(16, 16);
  rig.Draw(Rect(0, 0, 10, 10, kRed), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(rig.Pixel(x, y), (x < 10 && y < 10) ? 0xFFFF0000u : 0u) << x << "," << y;
  // A sliver between two pixel centres covers nothing.
  rig.Fill(0);
  rig.Draw(Rect(2.6f, 2, 3.4f, 8, kRed), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 0);
}

// Each draw clips to its own viewport and writes its own target's size and format, whatever
// the draw before it had.
TEST(D3D11Raster, DrawsFollowViewportAndTargetChanges) {
  Rig rig(16, 16);
  auto viewport = [&](float x, float y, float w, float h) {
    D3D11_VIEWPORT vp{x, y, w, h, 0, 1};
    rig.FContext->RSSetViewports(1, &vp);
  };
  const std::vector<TestVertex> whole = Rect(0, 0, 16, 16, kRed);
  viewport(4, 4, 6, 6);
  rig.Draw(whole, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 36);
  EXPECT_EQ(rig.Pixel(4, 4), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(10, 10), 0u);
  rig.Fill(0);
  viewport(0, 0, 16, 16);
  rig.Draw(whole, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 256);

  // A smaller target of another pixel size under the same viewport.
  std::vector<std::uint16_t> small(8 * 8, 0);
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = desc.Height = 8;
  desc.Format = DXGI_FORMAT_R8G8_UNORM;
  desc.BindFlags = D3D11_BIND_RENDER_TARGET;
  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11RenderTargetView> view;
  ASSERT_EQ(rig.FDevice->CreateTexture2DOverMemory(&desc, small.data(), 8 * 2, texture.GetAddressOf()), S_OK);
  ASSERT_EQ(rig.FDevice->CreateRenderTargetView(texture.Get(), nullptr, view.GetAddressOf()), S_OK);
  ID3D11RenderTargetView* views[] = {view.Get()};
  rig.FContext->OMSetRenderTargets(1, views, nullptr);
  rig.Fill(0);
  rig.Draw(whole, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(small, std::vector<std::uint16_t>(8 * 8, 0x00FFu));
  EXPECT_EQ(rig.Covered(0), 0);
}

// Quads through an index buffer of either width, with a base vertex (negative too, with
// indices raised to match) and a start index, cover what the same quads drawn as a plain
// list cover: counts that fill no whole group of the vector loops included, and indices spread
// so far apart (a gap of unused vertices after the first quad) that the draw is not copied.
TEST(D3D11Raster, IndexedDrawsMatchTheSameTrianglesInAList) {
  struct Case {
    DXGI_FORMAT format;
    int base;
    int quads;
    int gap = 0;
  } cases[] = {{DXGI_FORMAT_R16_UINT, 0, 13}, {DXGI_FORMAT_R16_UINT, 5, 1},      {DXGI_FORMAT_R16_UINT, 2, 2},
               {DXGI_FORMAT_R16_UINT, -7, 9}, {DXGI_FORMAT_R16_UINT, 3, 11, 400}, {DXGI_FORMAT_R32_UINT, 3, 13}};
  for (const Case& c : cases) {
    Rig rig(64, 48);
    std::vector<TestVertex> corners, list;
    std::vector<std::uint32_t> indices = {0, 0};  // skipped by the start index
    for (int q = 0; q < c.quads; ++q) {
      const float x = float(q % 5) * 12 + 1.5f, y = float(q / 5) * 15 + 2;
      const std::uint32_t rgba = 0xFF000000u | std::uint32_t(q * 19) << 16 | std::uint32_t(q * 41 % 256);
      const TestVertex v[4] = {{x, y, rgba, 0, 0}, {x + 10, y, rgba ^ 0xFF00, 0, 0}, {x + 10, y + 12, rgba, 0, 0},
                               {x, y + 13, rgba ^ 0xFF, 0, 0}};
      for (int k : {0, 1, 2, 2, 3, 0}) {
        list.push_back(v[k]);
        indices.push_back(std::uint32_t(int(corners.size()) + k - std::min(c.base, 0) + (q > 0 ? c.gap : 0)));
      }
      corners.insert(corners.end(), v, v + 4);
    }
    rig.Draw(list, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    const std::vector<std::uint32_t> expected = rig.FPixels;
    rig.Fill(0);
    // The vertex buffer: base vertices of stray corners, then the quads' own.
    std::vector<TestVertex> buffer(std::size_t(std::max(c.base, 0)), TestVertex{30, 20, 0xFFFFFFFFu, 0, 0});
    buffer.insert(buffer.end(), corners.begin(), corners.begin() + 4);
    buffer.insert(buffer.end(), std::size_t(c.gap), TestVertex{30, 20, 0xFFFFFFFFu, 0, 0});
    buffer.insert(buffer.end(), corners.begin() + 4, corners.end());
    rig.Draw(buffer, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);  // places the vertices; the points are cleared
    rig.Fill(0);
    const bool wide = c.format == DXGI_FORMAT_R32_UINT;
    std::vector<std::uint8_t> bytes(indices.size() * (wide ? 4 : 2));
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (wide) {
        std::memcpy(bytes.data() + 4 * i, &indices[i], 4);
      } else {
        const auto narrow = static_cast<std::uint16_t>(indices[i]);
        std::memcpy(bytes.data() + 2 * i, &narrow, 2);
      }
    }
    D3D11_BUFFER_DESC bd{};
    bd.ByteWidth = UINT(bytes.size());
    bd.BindFlags = D3D11_BIND_INDEX_BUFFER;
    D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
    ComPtr<ID3D11Buffer> ib;
    ASSERT_EQ(rig.FDevice->CreateBuffer(&bd, &init, ib.GetAddressOf()), S_OK);
    rig.FContext->IASetIndexBuffer(ib.Get(), c.format, 0);
    rig.FContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    rig.FContext->DrawIndexed(UINT(indices.size() - 2), 2, c.base);
    rig.FContext->Flush();
    EXPECT_EQ(rig.FPixels, expected) << "base " << c.base << ", " << c.quads << " quads" << (wide ? ", 32-bit" : "");
  }
}

// A draw reads only the constant buffers bound when it is made: one unbound after a draw
// (the highest bound slot too, so fewer slots are bound than before) reads as zeros.
TEST(D3D11Raster, ConstantBuffersUnboundBetweenDrawsReadAsZero) {
  // target = c1[0] + c5[0]
  static constexpr std::uint32_t kSumPS[] = {
      kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
      Sig(Semantic::SvTarget), Op(Opcode::Add), Out(0), Const(1), 0, Const(5), 0};
  Rig rig(4, 4);
  rig.Use(kSumPS, sizeof kSumPS);
  auto constants = [&](float r, float g, float b, float a) {
    const float value[4] = {r, g, b, a};
    D3D11_BUFFER_DESC bd;
    bd.ByteWidth = 16;
    bd.Usage = D3D11_USAGE_DEFAULT;
    bd.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    bd.CPUAccessFlags = 0;
    const D3D11_SUBRESOURCE_DATA init{value, 16, 0};
    ComPtr<ID3D11Buffer> buffer;
    EXPECT_EQ(rig.FDevice->CreateBuffer(&bd, &init, buffer.GetAddressOf()), S_OK);
    return buffer;
  };
  const ComPtr<ID3D11Buffer> red = constants(1, 0, 0, 0), blue = constants(0, 0, 1, 1);
  const struct {
    bool One, Five;
    std::uint32_t Pixel;
  } steps[] = {{true, true, 0xFFFF00FF}, {true, false, 0x00FF0000}, {false, false, 0}, {false, true, 0xFF0000FF},
               {true, true, 0xFFFF00FF}};
  for (const auto& step : steps) {
    ID3D11Buffer* one = step.One ? red.Get() : nullptr;
    ID3D11Buffer* five = step.Five ? blue.Get() : nullptr;
    rig.FContext->PSSetConstantBuffers(1, 1, &one);
    rig.FContext->PSSetConstantBuffers(5, 1, &five);
    rig.Fill(0x12345678);
    rig.Draw(Rect(0, 0, 4, 4, kRed), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(rig.Pixel(1, 1), step.Pixel) << step.One << step.Five;
  }
}

TEST(D3D11Raster, SharedEdgesAreDrawnOnceByTheTopLeftRule) {
  Rig rig(32, 32);
  D3D11_RENDER_TARGET_BLEND_DESC add;
  add.BlendEnable = 1;
  add.SrcBlend = add.DestBlend = add.SrcBlendAlpha = add.DestBlendAlpha = D3D11_BLEND_ONE;
  rig.SetBlend(add);
  // A fan of triangles around (16, 16) with edges through pixel centres and corners.
  const float cx = 16.5f, cy = 16.5f;
  std::vector<TestVertex> fan;
  const float pts[][2] = {{4, 4}, {16.5f, 2}, {28, 4}, {30, 16.5f}, {28, 28}, {16.5f, 30}, {4, 28}, {2, 16.5f}};
  for (int i = 0; i < 8; ++i) {
    const auto* a = pts[i];
    const auto* b = pts[(i + 1) % 8];
    fan.push_back({cx, cy, 0x10101010, 0, 0});
    fan.push_back({a[0], a[1], 0x10101010, 0, 0});
    fan.push_back({b[0], b[1], 0x10101010, 0, 0});
  }
  rig.Draw(fan, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  for (std::uint32_t p : rig.FPixels) EXPECT_TRUE(p == 0 || p == 0x10101010u) << std::hex << p;
}

TEST(D3D11Raster, ScissorAndViewportClip) {
  Rig rig(16, 16);
  D3D11_RASTERIZER_DESC rd;
  rd.CullMode = D3D11_CULL_NONE;
  rd.ScissorEnable = 1;
  ComPtr<ID3D11RasterizerState> rs;
  ASSERT_EQ(rig.FDevice->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
  rig.FContext->RSSetState(rs.Get());
  const D3D11_RECT scissor{2, 3, 6, 5};
  rig.FContext->RSSetScissorRects(1, &scissor);
  rig.Draw(Rect(-100, -100, 100, 100, kRed), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 8);
  EXPECT_EQ(rig.Pixel(2, 3), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(5, 4), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(6, 4), 0u);
}

TEST(D3D11Raster, HugeAndNonFiniteCoordinatesAreClippedOrDropped) {
  Rig rig(16, 16);
  rig.Draw({{-1e7f, -1e7f, kRed, 0, 0}, {1e7f, -1e7f, kRed, 0, 0}, {0, 1e7f, kRed, 0, 0}},
           D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 256);
  rig.Fill(0);
  rig.Draw({{NAN, 0, kRed, 0, 0}, {10, 0, kRed, 0, 0}, {0, 10, kRed, 0, 0}}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  EXPECT_EQ(rig.Covered(0), 0);
}

TEST(D3D11Raster, PointsAndLinesAddressPixelCentres) {
  Rig rig(16, 16);
  rig.Draw({{3.5f, 4.5f, kRed, 0, 0}}, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  EXPECT_EQ(rig.Pixel(3, 4), 0xFFFF0000u);
  EXPECT_EQ(rig.Covered(0), 1);
  rig.Fill(0);
  // From pixel 1 to pixel 6 on row 2: the last pixel is left out.
  rig.Draw({{1.5f, 2.5f, kRed, 0, 0}, {6.5f, 2.5f, kRed, 0, 0}}, D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
  EXPECT_EQ(rig.Covered(0), 5);
  EXPECT_EQ(rig.Pixel(1, 2), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(5, 2), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(6, 2), 0u);
  rig.Fill(0);
  rig.Draw({{8.5f, 9.5f, kRed, 0, 0}, {8.5f, 1.5f, kRed, 0, 0}}, D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
  EXPECT_EQ(rig.Covered(0), 8);
  EXPECT_EQ(rig.Pixel(8, 9), 0xFFFF0000u);
  EXPECT_EQ(rig.Pixel(8, 1), 0u);
}

struct BlendCase {
  D3D11_BLEND src, dst, srcAlpha, dstAlpha;
  std::uint32_t source, target, expected;  // packed B8G8R8A8 words
};

TEST(D3D11Blend, FactorsGiveTheRoundedBlendEquation) {
  const BlendCase cases[] = {
      // source 50% red over opaque blue
      {D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ONE, 0x80FF0000, 0xFF0000FF,
       0xFF80007F},
      {D3D11_BLEND_ONE, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ONE, 0x80800000, 0x800000FF,
       0xFF80007F},
      {D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA, 0x40000000,
       0xFF8080FF, 0xBF6060BF},
      {D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_ONE, 0x80FF0000, 0xC0C00000,
       0xFFFF0000},
      {D3D11_BLEND_ZERO, D3D11_BLEND_SRC_COLOR, D3D11_BLEND_ZERO, D3D11_BLEND_SRC_ALPHA, 0x80808080, 0xFFFF4000,
       0x80802000},
      {D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_COLOR, D3D11_BLEND_ZERO, D3D11_BLEND_INV_SRC_ALPHA, 0x80FF0080,
       0xFFFFFFFF, 0x7F00FF7F},
      {D3D11_BLEND_SRC_COLOR, D3D11_BLEND_INV_SRC_COLOR, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA,
       0x80800000, 0x00000000, 0x40400000},
      {D3D11_BLEND_SRC_COLOR, D3D11_BLEND_ONE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, 0x80800000, 0x10101010,
       0x50501010},
      {D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, 0x12345678, 0xFFFFFFFF, 0x12345678},
  };
  for (const BlendCase& c : cases) {
    D3D11_RENDER_TARGET_BLEND_DESC d;
    d.BlendEnable = 1;
    d.SrcBlend = c.src;
    d.DestBlend = c.dst;
    d.SrcBlendAlpha = c.srcAlpha;
    d.DestBlendAlpha = c.dstAlpha;
    const raster::BlendDesc rd = d3d11sw::ToRaster(d);
    const raster::BlendSetup setup = raster::MakeBlendSetup(&rd);
    std::uint32_t span[5] = {c.target, c.target, c.target, c.target, c.target};
    const std::uint32_t src[5] = {c.source, c.source, c.source, c.source, c.source};
    raster::BlendSpan(setup, src, span, 5);
    for (std::uint32_t p : span) EXPECT_EQ(p, c.expected) << std::hex << c.source << " over " << c.target;
    std::uint32_t one = c.target;
    raster::BlendSpanConstant(setup, c.source, &one, 1);
    EXPECT_EQ(one, c.expected);
  }
}

// Every vector width the processor has against the per-pixel equation, with
// tails shorter than a vector and runs of sources that carry colour but no alpha.
TEST(D3D11Blend, VectorLoopsMatchThePerPixelEquation) {
  std::vector<raster::KernelWidth> widths = {raster::KernelWidth::Sse2};
  if (raster::SetKernelWidth(raster::KernelWidth::Avx2)) widths.push_back(raster::KernelWidth::Avx2);
  if (raster::SetKernelWidth(raster::KernelWidth::Avx512)) widths.push_back(raster::KernelWidth::Avx512);
  const raster::KernelWidth initial = widths.back();
  // Texel times colour per channel.
  auto modulated = [](std::uint32_t p, std::uint32_t c) {
    return raster::Pack(raster::Mul255(raster::ChannelR(p), raster::ChannelR(c)),
                        raster::Mul255(raster::ChannelG(p), raster::ChannelG(c)),
                        raster::Mul255(raster::ChannelB(p), raster::ChannelB(c)),
                        raster::Mul255(raster::ChannelA(p), raster::ChannelA(c)));
  };
  std::mt19937 rng(7);
  std::vector<std::uint32_t> s(4099), t(4099);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = rng();
    t[i] = rng();
    if (i % 7 == 0 || (i >= 100 && i < 140)) s[i] &= 0x00FFFFFF;
    if (i % 11 == 0 || (i >= 200 && i < 240)) s[i] |= 0xFF000000;
    if (i >= 300 && i < 340) s[i] = 0;
  }
  for (raster::KernelWidth width : widths) {
    ASSERT_TRUE(raster::SetKernelWidth(width));
    for (D3D11_BLEND src : {D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE}) {
      D3D11_RENDER_TARGET_BLEND_DESC d;
      d.BlendEnable = 1;
      d.SrcBlend = src;
      d.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
      d.SrcBlendAlpha = d.DestBlendAlpha = D3D11_BLEND_ONE;
      const raster::BlendDesc rd = d3d11sw::ToRaster(d);
    const raster::BlendSetup setup = raster::MakeBlendSetup(&rd);
      ASSERT_NE(setup.mode, raster::BlendSetup::Mode::General);
      for (int offset : {0, 3}) {
        std::vector<std::uint32_t> out = t;
        const int n = static_cast<int>(out.size()) - offset;
        raster::BlendSpan(setup, s.data() + offset, out.data() + offset, n);
        for (int i = 0; i < n; ++i) ASSERT_EQ(out[i + offset], raster::BlendPixel(rd, s[i + offset], t[i + offset])) << i;
      }
      // One colour over a whole span.
      for (std::uint32_t colour : {s[1], s[2], s[3], 0x80FF4020u, 0x01000000u, 0xFEFFFFFFu, 0x00402010u}) {
        std::vector<std::uint32_t> span(t.begin(), t.begin() + 67);
        raster::BlendSpanConstant(setup, colour, span.data(), static_cast<int>(span.size()));
        for (std::size_t i = 0; i < span.size(); ++i) ASSERT_EQ(span[i], raster::BlendPixel(rd, colour, t[i])) << i;
      }
      // Rectangles at once: rows of sources, of sources times a colour a row (white among
      // them) and of one colour each (none, full and partial alpha), from a single pixel to
      // past two vectors, the rows apart in memory; what lies beyond a row stays as it was.
      for (int count : {1, 7, 8, 9, 16, 17, 33, 120}) {
        constexpr int kRows = 6, kPitch = 131;
        const std::uint32_t colours[kRows] = {s[1], 0x00402010u, 0xFF204080u, 0x80FF4020u, s[2], 0xFEFFFFFFu};
        const std::uint32_t tints[kRows] = {0xFFFFFFFFu, 0x80FF4020u, s[3], 0xFFFFFF00u, 0x00FFFFFFu, 0xFE80C0FFu};
        std::vector<std::uint32_t> solid(t.begin(), t.begin() + kRows * kPitch), textured = solid, tinted = solid,
                                   covered = solid;
        const std::uint32_t* from[kRows];
        std::uint32_t* to[kRows];
        for (int r = 0; r < kRows; ++r) {
          from[r] = s.data() + 97 * r + 90;  // crosses the runs without alpha and the opaque ones
          to[r] = textured.data() + r * kPitch;
        }
        raster::BlendRowsConstant(setup, colours, solid.data(), kPitch, count, kRows);
        raster::BlendRows(setup, from, to, count, kRows);
        for (int r = 0; r < kRows; ++r) to[r] = tinted.data() + r * kPitch;
        raster::BlendRowsModulated(setup, tints, from, to, count, kRows);
        // Alpha-only texels: the bytes of the sources, runs of 0 and 255 among them.
        const std::uint8_t* coverage[kRows];
        for (int r = 0; r < kRows; ++r) {
          coverage[r] = reinterpret_cast<const std::uint8_t*>(from[r]) + r;
          to[r] = covered.data() + r * kPitch;
        }
        raster::BlendRowsCoverage(setup, tints, coverage, to, count, kRows);
        for (int r = 0; r < kRows; ++r)
          for (int i = 0; i < kPitch; ++i) {
            const std::uint32_t before = t[std::size_t(r) * kPitch + i];
            ASSERT_EQ(solid[std::size_t(r) * kPitch + i], i < count ? raster::BlendPixel(rd, colours[r], before) : before)
                << count << " pixels, row " << r << ", pixel " << i;
            ASSERT_EQ(textured[std::size_t(r) * kPitch + i], i < count ? raster::BlendPixel(rd, from[r][i], before) : before)
                << count << " pixels, row " << r << ", pixel " << i;
            ASSERT_EQ(tinted[std::size_t(r) * kPitch + i],
                      i < count ? raster::BlendPixel(rd, modulated(from[r][i], tints[r]), before) : before)
                << count << " pixels, tinted row " << r << ", pixel " << i;
            const std::uint32_t source = (tints[r] & 0x00FFFFFFu) | raster::Mul255(coverage[r][i], tints[r] >> 24) << 24;
            ASSERT_EQ(covered[std::size_t(r) * kPitch + i], i < count ? raster::BlendPixel(rd, source, before) : before)
                << count << " pixels, covered row " << r << ", pixel " << i;
          }
      }
    }
    // A shadow darkens the target by the source's alpha: every alpha over every channel
    // value, the target's alpha darkened alike or summed with the source's.
    for (const bool sumAlpha : {false, true}) {
      D3D11_RENDER_TARGET_BLEND_DESC d;
      d.BlendEnable = 1;
      d.SrcBlend = D3D11_BLEND_ZERO;
      d.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
      d.SrcBlendAlpha = sumAlpha ? D3D11_BLEND_ONE : D3D11_BLEND_ZERO;
      d.DestBlendAlpha = sumAlpha ? D3D11_BLEND_ONE : D3D11_BLEND_INV_SRC_ALPHA;
      const raster::BlendDesc rd = d3d11sw::ToRaster(d);
      const raster::BlendSetup setup = raster::MakeBlendSetup(&rd);
      ASSERT_EQ(setup.mode, sumAlpha ? raster::BlendSetup::Mode::ShadowSumAlpha : raster::BlendSetup::Mode::Shadow);
      std::vector<std::uint32_t> targets(259);
      for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = std::uint32_t(i % 256) * 0x01010101u ^ (std::uint32_t(i * 37 % 256) << 8);
      // Black runs, and black next to colours, in every position of a vector.
      for (std::size_t i = 0; i < 40; ++i) targets.push_back(i % 9 == 4 ? 0x00000100u : i % 13 == 7 ? 0xFF000000u : 0);
      for (std::size_t i = 0; i < 101; ++i) targets.push_back(i == 61 ? 0x00010000u : 0);  // long runs
      for (std::size_t i = 0; i < 101; ++i) targets.push_back(i == 37 ? 0xFE000000u : i == 70 ? 0xFF000001u : 0xFF000000u);
      for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        const std::uint32_t colour = alpha << 24 | (rng() & 0x00FFFFFFu);
        std::vector<std::uint32_t> span = targets;
        raster::BlendSpanConstant(setup, colour, span.data(), static_cast<int>(span.size()));
        for (std::size_t i = 0; i < span.size(); ++i)
          ASSERT_EQ(span[i], raster::BlendPixel(rd, colour, targets[i])) << std::hex << colour << " over " << targets[i];
      }
    }
    std::vector<std::uint32_t> one(s.begin(), s.begin() + 45), each = one;
    raster::ModulateSpan(one.data(), 0x80FF4020u, static_cast<int>(one.size()));
    raster::ModulateSpanVarying(each.data(), t.data(), static_cast<int>(each.size()));
    for (std::size_t i = 0; i < one.size(); ++i) {
      ASSERT_EQ(one[i], modulated(s[i], 0x80FF4020u)) << i;
      ASSERT_EQ(each[i], modulated(s[i], t[i])) << i;
    }
  }
  raster::SetKernelWidth(initial);
}

// A constant source under factors that only read the source (Direct3D 9's normal blending
// weighs alpha by alpha) is blended with the factors found once; every alpha over every
// channel value must give the per-pixel equation, also for factors that read the target,
// sums that clamp, other operations and a write mask, which keep the per-pixel path.
TEST(D3D11Blend, ConstantSourcesUnderSourceFactorsMatchThePerPixelEquation) {
  using raster::Blend;
  using raster::BlendOperation;
  struct Case {
    Blend src, dst, srcAlpha, dstAlpha;
    BlendOperation op = BlendOperation::ADD;
    std::uint8_t mask = 0xF;
  };
  const Case cases[] = {
      {Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA},  // Direct3D 9 normal
      {Blend::SRC_COLOR, Blend::INV_SRC_COLOR, Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA},
      {Blend::ZERO, Blend::SRC_COLOR, Blend::ZERO, Blend::SRC_ALPHA},
      {Blend::ONE, Blend::ZERO, Blend::ZERO, Blend::ONE},
      {Blend::SRC_ALPHA, Blend::ONE, Blend::ONE, Blend::ONE},                       // sums clamp
      {Blend::DEST_COLOR, Blend::ZERO, Blend::ONE, Blend::ZERO},                     // reads the target
      {Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, Blend::ONE, Blend::INV_DEST_ALPHA},
      {Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, BlendOperation::SUBTRACT},
      {Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, Blend::SRC_ALPHA, Blend::INV_SRC_ALPHA, BlendOperation::ADD, 0x7},
  };
  std::mt19937 rng(9);
  std::vector<std::uint32_t> targets(263);
  for (std::size_t i = 0; i < targets.size(); ++i)
    targets[i] = std::uint32_t(i % 256) * 0x01010101u ^ (std::uint32_t(i * 37 % 256) << 8) ^ (i % 3 ? 0 : rng());
  for (const Case& c : cases) {
    raster::BlendDesc d;
    d.BlendEnable = 1;
    d.SrcBlend = c.src;
    d.DestBlend = c.dst;
    d.SrcBlendAlpha = c.srcAlpha;
    d.DestBlendAlpha = c.dstAlpha;
    d.BlendOp = d.BlendOpAlpha = c.op;
    d.RenderTargetWriteMask = c.mask;
    const raster::BlendSetup setup = raster::MakeBlendSetup(&d);
    ASSERT_EQ(setup.mode, raster::BlendSetup::Mode::General);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
      const std::uint32_t colour = alpha << 24 | (rng() & 0x00FFFFFFu);
      std::vector<std::uint32_t> span = targets;
      raster::BlendSpanConstant(setup, colour, span.data(), static_cast<int>(span.size()));
      for (std::size_t i = 0; i < span.size(); ++i) {
        const std::uint32_t keep = c.mask == 0xF ? 0 : 0xFF000000u;
        const std::uint32_t want = (raster::BlendPixel(d, colour, targets[i]) & ~keep) | (targets[i] & keep);
        ASSERT_EQ(span[i], want) << std::hex << colour << " over " << targets[i] << " case " << &c - cases;
      }
    }
  }
}

// A 2 x 2 texture: red, green / blue, white (B8G8R8A8 words).
ComPtr<ID3D11ShaderResourceView> Checker(ID3D11Device* device) {
  const std::uint32_t texels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = desc.Height = 2;
  desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  D3D11_SUBRESOURCE_DATA init{texels, 8, 0};
  ComPtr<ID3D11Texture2D> tex;
  device->CreateTexture2D(&desc, &init, tex.GetAddressOf());
  ComPtr<ID3D11ShaderResourceView> view;
  device->CreateShaderResourceView(tex.Get(), nullptr, view.GetAddressOf());
  return view;
}

TEST(D3D11Sample, PointAndLinearFilteringWithWrap) {
  for (bool fast : {true, false}) {
    Rig rig(4, 4);
    rig.FContext->SetFastPathsEnabled(fast);
    rig.Use(kModulatePS, sizeof kModulatePS);
    auto view = Checker(rig.FDevice.Get());
    D3D11_SAMPLER_DESC sd;
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
    ComPtr<ID3D11SamplerState> point;
    rig.FDevice->CreateSamplerState(&sd, point.GetAddressOf());
    ID3D11ShaderResourceView* views[] = {view.Get()};
    ID3D11SamplerState* samplers[] = {point.Get()};
    rig.FContext->PSSetShaderResources(0, 1, views);
    rig.FContext->PSSetSamplers(0, 1, samplers);
    // The texture repeated twice over 4 x 4 pixels.
    rig.Draw(Rect(0, 0, 4, 4, 0xFFFFFFFF, 0, 0, 2, 2), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(rig.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(rig.Pixel(3, 0), 0xFF00FF00u);
    EXPECT_EQ(rig.Pixel(2, 3), 0xFF0000FFu);
    EXPECT_EQ(rig.Pixel(3, 3), 0xFFFFFFFFu);
    // Linear: halfway between red and green horizontally, wrapping at the edge.
    sd.Filter = D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT;
    ComPtr<ID3D11SamplerState> linear;
    rig.FDevice->CreateSamplerState(&sd, linear.GetAddressOf());
    samplers[0] = linear.Get();
    rig.FContext->PSSetSamplers(0, 1, samplers);
    rig.Draw(Rect(0, 0, 1, 1, 0xFFFFFFFF, 0.5f, 0.25f, 0.5f, 0.25f), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(rig.Pixel(0, 0), 0xFF808000u) << fast;
    // Vertex colour modulates: half-transparent white halves every channel.
    rig.Draw(Rect(1, 1, 2, 2, 0x80808080, 0.25f, 0.25f, 0.25f, 0.25f), D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(rig.Pixel(1, 1), 0x80800000u);
  }
}

// Minified draws sample the level their screen gradients choose, through the recognised
// program and the interpreter alike, for rectangles and lone triangles.
TEST(D3D11Sample, MinifiedDrawsSampleTheLevelTheirGradientsChoose) {
  // An 8 x 8 texture whose four levels are red, green, blue and white.
  const std::uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  std::vector<std::uint32_t> levels[4];
  D3D11_SUBRESOURCE_DATA init[4];
  for (int l = 0; l < 4; ++l) {
    const int side = 8 >> l;
    levels[l].assign(std::size_t(side) * side, colours[l]);
    init[l] = {levels[l].data(), UINT(side * 4), 0};
  }
  for (bool fast : {true, false}) {
    Rig rig(24, 8);
    rig.FContext->SetFastPathsEnabled(fast);
    rig.Use(kModulatePS, sizeof kModulatePS);
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = desc.Height = 8;
    desc.MipLevels = 4;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    ComPtr<ID3D11Texture2D> tex;
    ASSERT_EQ(rig.FDevice->CreateTexture2D(&desc, init, tex.GetAddressOf()), S_OK);
    ComPtr<ID3D11ShaderResourceView> view;
    ASSERT_EQ(rig.FDevice->CreateShaderResourceView(tex.Get(), nullptr, view.GetAddressOf()), S_OK);
    D3D11_SAMPLER_DESC sd{};
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sd.MaxLOD = 16;
    ComPtr<ID3D11SamplerState> point;
    ASSERT_EQ(rig.FDevice->CreateSamplerState(&sd, point.GetAddressOf()), S_OK);
    ID3D11ShaderResourceView* views[] = {view.Get()};
    ID3D11SamplerState* samplers[] = {point.Get()};
    rig.FContext->PSSetShaderResources(0, 1, views);
    rig.FContext->PSSetSamplers(0, 1, samplers);
    // The whole texture over 8, 4 and 2 pixels: levels 0, 1 and 2.
    std::vector<TestVertex> quads = Rect(0, 0, 8, 8, 0xFFFFFFFF, 0, 0, 1, 1);
    for (const TestVertex& v : Rect(8, 0, 12, 4, 0xFFFFFFFF, 0, 0, 1, 1)) quads.push_back(v);
    for (const TestVertex& v : Rect(12, 0, 14, 2, 0xFFFFFFFF, 0, 0, 1, 1)) quads.push_back(v);
    // A lone triangle over 4 x 4 pixels.
    const std::vector<TestVertex> rect = Rect(16, 0, 20, 4, 0xFFFFFFFF, 0, 0, 1, 1);
    quads.insert(quads.end(), rect.begin(), rect.begin() + 3);
    rig.Draw(quads, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(rig.Pixel(3, 3), colours[0]) << fast;
    EXPECT_EQ(rig.Pixel(9, 2), colours[1]) << fast;
    EXPECT_EQ(rig.Pixel(13, 1), colours[2]) << fast;
    EXPECT_EQ(rig.Pixel(19, 0), colours[1]) << fast;
  }
}

TEST(D3D11Sample, FastPathsAgreeWithTheInterpreter) {
  std::mt19937 rng(3);
  std::vector<std::uint32_t> fastPixels;
  for (bool fast : {true, false}) {
    Rig rig(48, 48);
    rig.FContext->SetFastPathsEnabled(fast);
    rig.Use(kModulatePS, sizeof kModulatePS);
    auto view = Checker(rig.FDevice.Get());
    D3D11_SAMPLER_DESC sd;
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sd.AddressU = sd.AddressV = D3D11_TEXTURE_ADDRESS_WRAP;
    ComPtr<ID3D11SamplerState> point;
    rig.FDevice->CreateSamplerState(&sd, point.GetAddressOf());
    ID3D11ShaderResourceView* views[] = {view.Get()};
    ID3D11SamplerState* samplers[] = {point.Get()};
    rig.FContext->PSSetShaderResources(0, 1, views);
    rig.FContext->PSSetSamplers(0, 1, samplers);
    std::vector<TestVertex> tris;
    rng.seed(3);
    std::uniform_real_distribution<float> pos(-5, 53), uv(-2, 2);
    for (int i = 0; i < 60; ++i) tris.push_back({pos(rng), pos(rng), static_cast<std::uint32_t>(rng()), uv(rng), uv(rng)});
    rig.Draw(tris, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    if (fast) {
      fastPixels = rig.FPixels;
      continue;
    }
    for (std::size_t i = 0; i < fastPixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        ASSERT_NEAR(int((fastPixels[i] >> shift) & 255), int((rig.FPixels[i] >> shift) & 255), 1) << i;
  }
}

// The pass-through vertex program has a path of its own; with a pixel program that only
// the interpreter runs, both must give the same bits, including vertices whose data lies
// past the end of the buffer (zeros) and non-finite positions.
TEST(D3D11Shader, PassThroughVertexStageMatchesTheInterpreter) {
  static constexpr std::uint32_t kSumPS[] = {
      kMagic, kVersion, kPixel, 3, 1, Sig(Semantic::SvPosition), Sig(Semantic::Color), Sig(Semantic::TexCoord),
      Sig(Semantic::SvTarget), Op(Opcode::Add), Out(0), In(1), In(2)};
  std::vector<std::uint32_t> fastPixels;
  for (bool fast : {true, false}) {
    Rig rig(40, 40);
    rig.FContext->SetFastPathsEnabled(fast);
    rig.Use(kSumPS, sizeof kSumPS);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-5, 45), uv(0, 0.5f);
    std::vector<TestVertex> tris;
    for (int i = 0; i < 30; ++i) tris.push_back({pos(rng), pos(rng), static_cast<std::uint32_t>(rng()), uv(rng), uv(rng)});
    tris[4].x = NAN;
    tris[10].y = INFINITY;
    rig.Draw(tris, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // Only the first two vertices of the last triangles lie inside the buffer.
    D3D11_BUFFER_DESC bd;
    rig.FVertices->GetDesc(&bd);
    D3D11_MAPPED_SUBRESOURCE m;
    ASSERT_TRUE(SUCCEEDED(rig.FContext->Map(rig.FVertices.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m)));
    const TestVertex tail[2] = {{-0.9f, 0.9f, 0xFF4080C0u, 0.25f, 0.5f}, {0.9f, 0.7f, 0x80FF2000u, 0.5f, 0.125f}};
    std::memcpy(static_cast<std::uint8_t*>(m.pData) + bd.ByteWidth - sizeof tail, tail, sizeof tail);
    rig.FContext->Unmap(rig.FVertices.Get(), 0);
    ID3D11Buffer* buffers[] = {rig.FVertices.Get()};
    const UINT stride = 20, offset = bd.ByteWidth - 2 * 20;
    rig.FContext->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    rig.FContext->Draw(6, 0);
    rig.FContext->Flush();
    EXPECT_GT(rig.Covered(0), 100);
    if (fast)
      fastPixels = rig.FPixels;
    else
      EXPECT_EQ(fastPixels, rig.FPixels);
  }
}

TEST(D3D11Shader, MalformedProgramsAreRefused) {
  Rig rig(4, 4);
  std::vector<std::uint32_t> good(std::begin(kColorPS), std::end(kColorPS));
  ComPtr<ID3D11PixelShader> ps;
  ASSERT_EQ(rig.FDevice->CreatePixelShader(good.data(), good.size() * 4, nullptr, ps.GetAddressOf()), S_OK);
  struct Case {
    const char* what;
    std::size_t word;
    std::uint32_t value;
  } cases[] = {{"magic", 0, 0}, {"stage", 2, kVertex}, {"inputs", 3, 200},
               {"opcode", 9, 99}, {"register", 11, In(7)}};
  for (const Case& c : cases) {
    auto bad = good;
    bad[c.word] = c.value;
    ComPtr<ID3D11PixelShader> p;
    EXPECT_EQ(rig.FDevice->CreatePixelShader(bad.data(), bad.size() * 4, nullptr, p.GetAddressOf()), E_INVALIDARG)
        << c.what;
  }
  ComPtr<ID3D11PixelShader> truncated;
  EXPECT_EQ(rig.FDevice->CreatePixelShader(good.data(), (good.size() - 1) * 4, nullptr, truncated.GetAddressOf()),
            E_INVALIDARG);
}

TEST(D3D11Device, FactoryChainAndResources) {
  Rig rig(4, 4);
  ComPtr<IDXGIDevice1> dxgi;
  ASSERT_EQ(rig.FDevice->QueryInterface(IID::IDXGIDevice1, reinterpret_cast<void**>(dxgi.GetAddressOf())), S_OK);
  ComPtr<IDXGIAdapter1> adapter;
  ASSERT_EQ(dxgi->GetParent(IID::IDXGIAdapter1, reinterpret_cast<void**>(adapter.GetAddressOf())), S_OK);
  ComPtr<IDXGIFactory1> factory;
  ASSERT_EQ(adapter->GetParent(IID::IDXGIFactory1, reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
  EXPECT_EQ(rig.FDevice->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);

  // Dynamic texture: map with discard, then copy to a staging texture and read back.
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = 3;
  desc.Height = 2;
  desc.Format = DXGI_FORMAT_R8_UNORM;
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  ComPtr<ID3D11Texture2D> dynamic;
  ASSERT_EQ(rig.FDevice->CreateTexture2D(&desc, nullptr, dynamic.GetAddressOf()), S_OK);
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(rig.FContext->Map(dynamic.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
  EXPECT_EQ(rig.FContext->Map(dynamic.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m), E_INVALIDARG);
  ASSERT_EQ(rig.FContext->Map(dynamic.Get(), 0, D3D11_MAP_READ, 0, &m), E_INVALIDARG);
  rig.FContext->Unmap(dynamic.Get(), 0);
  ASSERT_EQ(rig.FContext->Map(dynamic.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) static_cast<std::uint8_t*>(m.pData)[y * m.RowPitch + x] = std::uint8_t(10 * y + x);
  rig.FContext->Unmap(dynamic.Get(), 0);
  desc.Width = 2;
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> staging;
  ASSERT_EQ(rig.FDevice->CreateTexture2D(&desc, nullptr, staging.GetAddressOf()), S_OK);
  const D3D11_BOX box{1, 0, 0, 3, 2, 1};
  rig.FContext->CopySubresourceRegion(staging.Get(), 0, 0, 0, 0, dynamic.Get(), 0, &box);
  ASSERT_EQ(rig.FContext->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  const auto* p = static_cast<const std::uint8_t*>(m.pData);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[m.RowPitch + 1], 12);
  rig.FContext->Unmap(staging.Get(), 0);

  // Invalid descriptions are refused.
  desc.Usage = D3D11_USAGE_DYNAMIC;
  desc.CPUAccessFlags = 0;
  ComPtr<ID3D11Texture2D> bad;
  EXPECT_EQ(rig.FDevice->CreateTexture2D(&desc, nullptr, bad.GetAddressOf()), E_INVALIDARG);
  UINT levels = 9;
  EXPECT_EQ(rig.FDevice->CheckMultisampleQualityLevels(DXGI_FORMAT_B8G8R8A8_UNORM, 4, &levels), S_OK);
  EXPECT_EQ(levels, 0u);
}

TEST(D3D11Device, GenerateMipsAveragesLevels) {
  Rig rig(4, 4);
  D3D11_TEXTURE2D_DESC desc;
  desc.Width = 4;
  desc.Height = 2;
  desc.MipLevels = 0;
  desc.Format = DXGI_FORMAT_R8_UNORM;
  desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
  desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
  ComPtr<ID3D11Texture2D> tex;
  ASSERT_EQ(rig.FDevice->CreateTexture2D(&desc, nullptr, tex.GetAddressOf()), S_OK);
  D3D11_TEXTURE2D_DESC got;
  tex->GetDesc(&got);
  EXPECT_EQ(got.MipLevels, 3u);
  const std::uint8_t level0[] = {0, 100, 200, 255, 0, 100, 200, 255};
  rig.FContext->UpdateSubresource(tex.Get(), 0, nullptr, level0, 4, 0);
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(rig.FDevice->CreateShaderResourceView(tex.Get(), nullptr, view.GetAddressOf()), S_OK);
  rig.FContext->GenerateMips(view.Get());
  desc.MipLevels = 1;
  desc.Width = 1;
  desc.Height = 1;
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.MiscFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> staging;
  ASSERT_EQ(rig.FDevice->CreateTexture2D(&desc, nullptr, staging.GetAddressOf()), S_OK);
  rig.FContext->CopySubresourceRegion(staging.Get(), 0, 0, 0, 0, tex.Get(), 2, nullptr);
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(rig.FContext->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  EXPECT_EQ(*static_cast<const std::uint8_t*>(m.pData), 139);  // (50 + 228) / 2 rounded
  rig.FContext->Unmap(staging.Get(), 0);
}

}  // namespace
}  // namespace nuvek::testing

namespace nuvek::testing {
namespace {

// Quads in the canvas's index order (0, 1, 2), (2, 3, 0) are drawn as one rectangle; they
// must cover exactly what the same quad split along the other diagonal covers.
TEST(D3D11Raster, RectanglesOfTwoTrianglesCoverWhatTheTrianglesCover) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coord(-40, 40 * 8);
  Rig merged(40, 40), split(40, 40);
  for (int i = 0; i < 200; ++i) {
    float x0 = coord(random) / 8.0f, x1 = coord(random) / 8.0f, y0 = coord(random) / 8.0f, y1 = coord(random) / 8.0f;
    if (i % 3 == 0) x1 = x0 + 0.5f;  // slivers between pixel centres
    const TestVertex v[4] = {{x0, y0, kRed, 0, 0}, {x1, y0, kRed, 0, 0}, {x1, y1, kRed, 0, 0}, {x0, y1, kRed, 0, 0}};
    merged.Fill(0);
    split.Fill(0);
    merged.Draw({v[0], v[1], v[2], v[2], v[3], v[0]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    split.Draw({v[0], v[1], v[3], v[1], v[2], v[3]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ASSERT_EQ(merged.FPixels, split.FPixels) << x0 << "," << y0 << " - " << x1 << "," << y1;
  }
  // Colour planes of either corner order, with steps that are exact in floats, so the
  // rectangle gives what its two triangles give drawn apart.
  const TestVertex a{4, 4, 0xFF000000u, 0, 0}, b{20, 4, 0xFF0000FFu, 0, 0}, c{20, 36, 0xFFFF00FFu, 0, 0},
      d{4, 36, 0xFFFF0000u, 0, 0};
  for (const auto& quad : {std::vector<TestVertex>{a, b, c, d}, std::vector<TestVertex>{a, d, c, b}}) {
    merged.Fill(0);
    split.Fill(0);
    merged.Draw({quad[0], quad[1], quad[2], quad[2], quad[3], quad[0]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    split.Draw({quad[0], quad[1], quad[2]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    split.Draw({quad[2], quad[3], quad[0]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(merged.FPixels, split.FPixels) << (quad[1].x == b.x ? "across first" : "down first");
  }
  // Pairs that would be that quad but for one end of the diagonal, which the second
  // triangle does not share: two triangles, no rectangle.
  for (const int moved : {3, 5}) {
    std::vector<TestVertex> pair = {a, b, c, c, d, a};
    pair[std::size_t(moved)].x += 6;
    merged.Fill(0);
    split.Fill(0);
    merged.Draw(pair, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    split.Draw({pair[0], pair[1], pair[2]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    split.Draw({pair[3], pair[4], pair[5]}, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(merged.FPixels, split.FPixels) << "vertex " << moved << " moved";
  }
}

// Rectangles of one colour per row and images at their own size (colour and alpha-only
// texels) are blended a rectangle at a time; they must give the bits of drawing them row by
// row, with every vector width and blend the canvas uses: gradients, one-pixel borders,
// edges between pixel centres, clipping, images shifted off texel centres or scaled,
// wrapped past the texture's edge, under rows that are not all white.
TEST(D3D11Raster, RectangleRowPathsMatchDrawingRowByRow) {
  constexpr int kTexW = 32, kTexH = 32;
  std::mt19937 random(11);
  std::vector<std::uint32_t> texels(kTexW * kTexH), background(64 * 64);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const std::uint32_t alpha = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : random() & 255;
    texels[i] = alpha << 24 | (random() & 0xFFFFFF);
  }
  for (std::uint32_t& p : background) p = random();
  std::vector<std::uint8_t> alphas(texels.size());
  for (std::size_t i = 0; i < texels.size(); ++i) alphas[i] = std::uint8_t(raster::ChannelA(texels[i]) ^ (i % 7 == 3 ? 0x5A : 0));
  // Corners top-left, top-right, bottom-right, bottom-left, in the canvas's index order.
  auto quad = [](float l, float t, float r, float b, std::uint32_t top, std::uint32_t bottom, float u0, float v0,
                 float u1, float v1) {
    const TestVertex c[4] = {{l, t, top, u0, v0}, {r, t, top, u1, v0}, {r, b, bottom, u1, v1}, {l, b, bottom, u0, v1}};
    return std::vector<TestVertex>{c[0], c[1], c[2], c[2], c[3], c[0]};
  };
  auto image = [&](float x, float y, float w, float h, float tx, float ty, float scaleY, std::uint32_t top,
                   std::uint32_t bottom) {
    return quad(x, y, x + w, y + h, top, bottom, tx / float(kTexW), ty / float(kTexH), (tx + w) / kTexW,
                (ty + h * scaleY) / kTexH);
  };
  const std::vector<std::vector<TestVertex>> solids = {
      quad(0, 0, 64, 64, 0xFF403020u, 0xFF201810u, 0, 0, 0, 0),         // opaque vertical gradient
      quad(3.3f, 2.7f, 60.6f, 45.2f, 0xC0C08040u, 0xC0604020u, 0, 0, 0, 0),
      quad(-5, -3, 80, 9.5f, 0x10FFFFFFu, 0xF0000000u, 0, 0, 0, 0),      // clipped, alpha through 0..255
      quad(10, 1, 11, 40, 0xFFE0C0A0u, 0xFFE0C0A0u, 0, 0, 0, 0),         // one-pixel border
      quad(12, 1.5f, 12.4f, 40, 0xFF00FF00u, 0xFF00FF00u, 0, 0, 0, 0),   // between pixel centres
      quad(14, 2, 17, 50, 0x80A0C0E0u, 0x80A0C0E0u, 0, 0, 0, 0),        // narrow and translucent
      quad(18, 2, 19, 50, 0x00FFFFFFu, 0x00FFFFFFu, 0, 0, 0, 0),        // narrow and transparent
      quad(56, 0, 63, 64, 0xFF8040C0u, 0xFF8040C0u, 0, 0, 0, 0),        // seven pixels, past a band
      quad(20, 30, 45, 31, 0x00FFFFFFu, 0x00FFFFFFu, 0, 0, 0, 0),        // transparent
      quad(5, 20, 65, 26, 0x80204080u, 0x80204080u, 0, 0, 0, 0)};
  const std::uint32_t kWhite = 0xFFFFFFFFu;
  const std::vector<std::vector<TestVertex>> images = {
      image(2, 3, 16, 16, 0, 0, 1, kWhite, kWhite),
      image(20.5f, 4.25f, 16, 16, 8, 2, 1, kWhite, kWhite),     // pixel centres off texel centres
      image(40, 2, 20, 20, 10, 4, 0.5f, kWhite, kWhite),        // two rows per texel row
      image(30, 26, 30, 20, 20, 18, 1, kWhite, kWhite),         // past the texture's right and bottom: wraps
      image(44, 26, 16, 20, 4, 20, 1, kWhite, kWhite),          // past the bottom only
      image(46, 48, 16, 12, 8, -1.25f, 1, kWhite, kWhite),      // starting just above the top
      image(-6, 40, 20, 16, 4, 4, 1, kWhite, kWhite),           // clipped by the target
      image(3, 24, 16, 20, 2, 6, 1, kWhite, 0xFF80FFFFu),       // rows turning from white
      image(50, 30, 16, 16, 0, 0, 1, 0xFFFFFF80u, 0xFFFFFF80u),  // not white at all
      image(1, 45, 37, 17, 3, 9, 1, 0x80FF8040u, 0x80FF8040u),    // one translucent colour
      image(26, 44, 35, 19, 1, 5, 1, 0xC0FF8040u, 0x40FFFFFFu)     // a translucent gradient
  };
  D3D11_RENDER_TARGET_BLEND_DESC normal, premultiplied, copy;
  normal.BlendEnable = premultiplied.BlendEnable = 1;
  normal.SrcBlend = D3D11_BLEND_SRC_ALPHA;
  premultiplied.SrcBlend = D3D11_BLEND_ONE;
  normal.DestBlend = premultiplied.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
  normal.SrcBlendAlpha = normal.DestBlendAlpha = premultiplied.SrcBlendAlpha = premultiplied.DestBlendAlpha =
      D3D11_BLEND_ONE;
  std::vector<raster::KernelWidth> widths = {raster::KernelWidth::Sse2};
  if (raster::SetKernelWidth(raster::KernelWidth::Avx2)) widths.push_back(raster::KernelWidth::Avx2);
  if (raster::SetKernelWidth(raster::KernelWidth::Avx512)) widths.push_back(raster::KernelWidth::Avx512);
  for (raster::KernelWidth width : widths) {
    ASSERT_TRUE(raster::SetKernelWidth(width));
    for (const D3D11_RENDER_TARGET_BLEND_DESC* blend : {&normal, &premultiplied, &copy}) {
      for (D3D11_FILTER filter : {D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT}) {
        std::vector<std::uint32_t> rowByRow;
        for (bool rectangles : {false, true}) {
          raster::SetRectangleRowPaths(rectangles);
          Rig rig(64, 64);
          rig.FContext->SetWorkerThreads(0);  // whole rectangles, not bands of them
          rig.FPixels = background;
          rig.SetBlend(*blend);
          for (const std::vector<TestVertex>& q : solids) rig.Draw(q, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
          D3D11_SAMPLER_DESC sd;
          sd.Filter = filter;
          sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
          rig.BindTexture(texels.data(), kTexW, kTexH, sd);
          rig.Use(kModulatePS, sizeof kModulatePS);
          for (const std::vector<TestVertex>& q : images) rig.Draw(q, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
          // The same images from an alpha-only texture: their colour under its alphas.
          rig.BindTexture(alphas.data(), kTexW, kTexH, sd, DXGI_FORMAT_A8_UNORM);
          rig.Use(kAlphaPS, sizeof kAlphaPS);
          for (const std::vector<TestVertex>& q : images) rig.Draw(q, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
          if (!rectangles) {
            rowByRow = rig.FPixels;
            continue;
          }
          for (std::size_t i = 0; i < rowByRow.size(); ++i)
            ASSERT_EQ(rig.FPixels[i], rowByRow[i]) << "pixel " << i % 64 << "," << i / 64 << " width "
                                                   << int(width) << " filter " << int(filter);
        }
      }
    }
  }
  raster::SetRectangleRowPaths(true);
  raster::SetKernelWidth(widths.back());
}

// Bilinear rows whose v is the same along the row find their texel rows once; they must give
// the bits of fetching texel by texel for every address mode, with coordinates far outside
// the texture, pixel centres between texels, stretched and squeezed, and for textures one
// texel wide or high.
TEST(D3D11Sample, FixedRowBilinearMatchesTexelByTexel) {
  std::mt19937 random(5);
  std::vector<std::uint32_t> background(40 * 30);
  for (std::uint32_t& p : background) p = random();
  const struct {
    float l, t, r, b, u0, v0, u1, v1;
  } quads[] = {
      {0, 0, 40, 30, -1.3f, -0.7f, 2.2f, 1.9f},        // wrapped a few times both ways
      {2.3f, 1.6f, 30.7f, 12.2f, 0, 0, 1, 1},         // the whole texture, off pixel centres
      {5, 14, 37, 29, 0.9f, 0.95f, 0.05f, 0.02f},     // mirrored by the coordinates
      {-4, 3, 12, 27, -3.01f, 0.49f, -2.6f, 0.51f},   // stretched: weights across one texel
      {20, 2, 39.5f, 9, 0.3f, -5.2f, 6.1f, -4.9f},    // squeezed, far out
      {1, 20, 39, 21, 0, 0.5f, 1, 0.5f},              // one pixel row on a texel boundary
      {3.5f, 8, 36, 28, 0.37f, 1.1f, 0.37f, -0.4f},   // one column stretched across the rows
      {30, 0, 40, 30, -2.5f, 0, -2.5f, 1},            // ... on a texel boundary outside
      {0, 27, 40, 30, -3.0e6f, 0.2f, 4.0e6f, 0.3f},    // beyond the range coordinates are kept in
  };
  const std::uint32_t colours[] = {0xFFFFFFFFu, 0xC08040FFu};
  std::vector<raster::KernelWidth> widths = {raster::KernelWidth::Sse2};
  if (raster::SetKernelWidth(raster::KernelWidth::Avx2)) widths.push_back(raster::KernelWidth::Avx2);
  if (raster::SetKernelWidth(raster::KernelWidth::Avx512)) widths.push_back(raster::KernelWidth::Avx512);
  for (const auto& [texW, texH] : {std::pair{7, 5}, std::pair{1, 3}, std::pair{4, 1}, std::pair{64, 9}}) {
    std::vector<std::uint32_t> texels(std::size_t(texW) * texH);
    for (std::uint32_t& t : texels) t = random();
    for (D3D11_TEXTURE_ADDRESS_MODE mode : {D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_MIRROR,
                                            D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_BORDER}) {
      std::vector<std::uint32_t> texelByTexel;
      for (std::size_t run = 0; run <= widths.size(); ++run) {
        // First texel by texel, then the fixed rows with every vector width.
        const bool fixedRows = run > 0;
        raster::SetFixedRowSampling(fixedRows);
        if (fixedRows) {
          ASSERT_TRUE(raster::SetKernelWidth(widths[run - 1]));
        }
        Rig rig(40, 30);
        rig.FPixels = background;
        D3D11_TEXTURE2D_DESC desc;
        desc.Width = texW;
        desc.Height = texH;
        desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
        desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        D3D11_SUBRESOURCE_DATA init{texels.data(), UINT(texW * 4), 0};
        ComPtr<ID3D11Texture2D> tex;
        ComPtr<ID3D11ShaderResourceView> view;
        ComPtr<ID3D11SamplerState> sampler;
        rig.FDevice->CreateTexture2D(&desc, &init, tex.GetAddressOf());
        rig.FDevice->CreateShaderResourceView(tex.Get(), nullptr, view.GetAddressOf());
        D3D11_SAMPLER_DESC sd;
        sd.Filter = D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT;
        sd.AddressU = sd.AddressV = sd.AddressW = mode;
        const float border[4] = {0.2f, 0.4f, 0.6f, 0.8f};
        std::memcpy(sd.BorderColor, border, sizeof border);
        rig.FDevice->CreateSamplerState(&sd, sampler.GetAddressOf());
        ID3D11ShaderResourceView* views[] = {view.Get()};
        ID3D11SamplerState* samplers[] = {sampler.Get()};
        rig.FContext->PSSetShaderResources(0, 1, views);
        rig.FContext->PSSetSamplers(0, 1, samplers);
        rig.Use(kModulatePS, sizeof kModulatePS);
        int n = 0;
        for (const auto& q : quads)
          rig.Draw(Rect(q.l, q.t, q.r, q.b, colours[n++ % 2], q.u0, q.v0, q.u1, q.v1),
                   D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        if (!fixedRows) {
          texelByTexel = rig.FPixels;
          continue;
        }
        for (std::size_t i = 0; i < texelByTexel.size(); ++i)
          ASSERT_EQ(rig.FPixels[i], texelByTexel[i]) << "pixel " << i % 40 << "," << i / 40 << " texture " << texW
                                                     << "x" << texH << " mode " << int(mode) << " run " << run;
      }
    }
  }
  raster::SetFixedRowSampling(true);
  raster::SetKernelWidth(widths.back());
}

}  // namespace
}  // namespace nuvek::testing
