#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/d3d11/draw_input.h"
#include "platform/raster/draw_pipeline.h"
#include "tests/platform/d3d11_test_programs.h"

namespace nuvek::testing {
namespace {

// Queued draws read vertex buffers where they lie, so a discarding map must not hand out
// bytes that a queued draw still reads.

// The colour of draw i, as vertex bytes r, g, b, a, and as the target's B8G8R8A8 pixel.
std::uint32_t Colour(int i, int round) {
  return 0xFF000000u | std::uint32_t(i / 256 + 1) << 16 | std::uint32_t(i % 256) << 8 | std::uint32_t(round * 60 + 5);
}
std::uint32_t PixelOf(std::uint32_t rgba) {
  return (rgba & 0xFF000000u) | (rgba & 0xFFu) << 16 | (rgba & 0xFF00u) | (rgba >> 16 & 0xFFu);
}

// A point on pixel (x, y) of the rig's 16 x 16 target, in clip space.
TestVertex PointAt(int x, int y, std::uint32_t rgba) {
  return {(float(x) + 0.5f - 8.0f) / 8.0f, (8.0f - (float(y) + 0.5f)) / 8.0f, rgba, 0, 0};
}

ComPtr<ID3D11Buffer> MakeBuffer(Rig& rig, UINT bytes, D3D11_USAGE usage, const void* initial = nullptr) {
  D3D11_BUFFER_DESC bd;
  bd.ByteWidth = bytes;
  bd.Usage = usage;
  bd.BindFlags = D3D11_BIND_VERTEX_BUFFER;
  bd.CPUAccessFlags = usage == D3D11_USAGE_DYNAMIC ? UINT(D3D11_CPU_ACCESS_WRITE) : 0u;
  D3D11_SUBRESOURCE_DATA init{initial, 0, 0};
  ComPtr<ID3D11Buffer> buffer;
  rig.FDevice->CreateBuffer(&bd, initial ? &init : nullptr, buffer.GetAddressOf());
  return buffer;
}

void BindPoints(Rig& rig, ID3D11Buffer* buffer) {
  ID3D11DeviceContext* c = rig.FContext.Get();
  const UINT stride = sizeof(TestVertex), offset = 0;
  c->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
  c->IASetInputLayout(rig.FLayout.Get());
  c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  c->VSSetShader(rig.FVS.Get(), nullptr, 0);
  c->PSSetShader(rig.FPS.Get(), nullptr, 0);
}

// Maps the buffer, writes one point at vertex `at` and draws it; returns the mapped bytes.
void* DrawPoint(Rig& rig, ID3D11Buffer* buffer, D3D11_MAP type, UINT at, const TestVertex& v) {
  D3D11_MAPPED_SUBRESOURCE m{};
  EXPECT_EQ(rig.FContext->Map(buffer, 0, type, 0, &m), S_OK);
  std::memcpy(static_cast<TestVertex*>(m.pData) + at, &v, sizeof v);
  rig.FContext->Unmap(buffer, 0);
  rig.FContext->Draw(1, at);
  return m.pData;
}

struct DiscardCase {
  const char* name;
  UINT bufferBytes;
  bool atEnd;  // each point is the buffer's last vertex, so a discard cannot stay in the block
  int draws, rounds;
};

// A reference to the storage a draw now would read, as a queued draw of it holds, and the
// bytes it reads.
struct Held {
  ComPtr<raster::VertexStorage> storage;
  const std::uint8_t *from, *to;
  // Whether [p, p + bytes) overlaps what it reads.
  bool Overlaps(const void* p, std::size_t bytes) const {
    const auto* at = static_cast<const std::uint8_t*>(p);
    return at < to && from < at + bytes;
  }
};

// The rules of renaming, with the references queued draws would take held by hand, so
// nothing depends on when worker threads run.
TEST(D3D11Buffers, DiscardsMovePastWhatHoldersReadAndReuseFreeMemory) {
  Rig rig(16, 16);
  constexpr UINT kBytes = 20 * 64;
  ComPtr<ID3D11Buffer> buffer = MakeBuffer(rig, kBytes, D3D11_USAGE_DYNAMIC);
  BindPoints(rig, buffer.Get());
  auto map = [&](D3D11_MAP type) {
    D3D11_MAPPED_SUBRESOURCE m{};
    EXPECT_EQ(rig.FContext->Map(buffer.Get(), 0, type, 0, &m), S_OK);
    rig.FContext->Unmap(buffer.Get(), 0);
    return m.pData;
  };
  auto call = std::make_unique<raster::DrawCall>();
  auto hold = [&](std::size_t bytes) {
    EXPECT_TRUE(d3d11sw::DrawInput::Describe(*rig.FContext.Get(), 1, 0, false, 0, *call));
    raster::VertexStorage* s = call->slots[0].storage;
    EXPECT_TRUE(s);
    const std::uint8_t* data = call->slots[0].data;
    s->readEnd = std::max(s->readEnd, std::size_t(data - s->bits) + bytes);
    return Held{ComPtr<raster::VertexStorage>(s), data, data + bytes};
  };

  void* const first = map(D3D11_MAP_WRITE_DISCARD);
  EXPECT_EQ(map(D3D11_MAP_WRITE_DISCARD), first);  // nobody reads it
  // Holders of several discards in turn, reading a little or the whole buffer.
  std::vector<Held> holders;
  std::vector<void*> mapped = {first};
  for (std::size_t bytes : {std::size_t(100), std::size_t(20), std::size_t(kBytes), std::size_t(40), std::size_t(kBytes)}) {
    holders.push_back(hold(bytes));
    mapped.push_back(map(D3D11_MAP_WRITE_DISCARD));
    for (const Held& h : holders) EXPECT_FALSE(h.Overlaps(mapped.back(), kBytes)) << holders.size();
    EXPECT_EQ(map(D3D11_MAP_WRITE_NO_OVERWRITE), mapped.back());
  }
  // Once nobody holds anything, the bytes in use are used again from their start.
  holders.clear();
  void* const again = map(D3D11_MAP_WRITE_DISCARD);
  EXPECT_EQ(map(D3D11_MAP_WRITE_DISCARD), again);
  EXPECT_NE(std::find(mapped.begin(), mapped.end(), again), mapped.end());
}

// The same with queued draws on worker threads: each draws what its buffer held.
TEST(D3D11Buffers, QueuedDrawsReadTheBytesTheirBufferHeldWhenDrawn) {
  const DiscardCase cases[] = {
      // Discards move along one block.
      {"small draws", 20 * 4096, false, 200, 3},
      // Every discard needs a buffer's worth: new blocks, then (past the memory they may
      // take) a wait for the queue.
      {"whole-buffer draws", 2u << 20, true, 60, 2},
  };
  for (const DiscardCase& k : cases) {
    SCOPED_TRACE(k.name);
    Rig rig(16, 16);
    rig.FContext->SetWorkerThreads(3);
    ComPtr<ID3D11Buffer> buffer = MakeBuffer(rig, k.bufferBytes, D3D11_USAGE_DYNAMIC);
    BindPoints(rig, buffer.Get());
    const UINT at = k.atEnd ? k.bufferBytes / sizeof(TestVertex) - 1 : 0;
    for (int round = 0; round < k.rounds; ++round) {
      rig.Fill(0);
      for (int i = 0; i < k.draws; ++i)
        DrawPoint(rig, buffer.Get(), D3D11_MAP_WRITE_DISCARD, at, PointAt(i % 16, i / 16, Colour(i, round)));
      rig.FContext->Flush();
      for (int i = 0; i < k.draws; ++i) ASSERT_EQ(rig.Pixel(i % 16, i / 16), PixelOf(Colour(i, round))) << "draw " << i;
      EXPECT_EQ(rig.Covered(0), k.draws);
    }
  }
}

TEST(D3D11Buffers, NoOverwriteMapsWriteIntoTheBytesInUse) {
  Rig rig(16, 16);
  rig.FContext->SetWorkerThreads(3);
  ComPtr<ID3D11Buffer> buffer = MakeBuffer(rig, 20 * 64, D3D11_USAGE_DYNAMIC);
  BindPoints(rig, buffer.Get());
  void* first = DrawPoint(rig, buffer.Get(), D3D11_MAP_WRITE_DISCARD, 0, PointAt(1, 1, Colour(1, 0)));
  // Later vertices of the same bytes, while the first draw is queued.
  for (UINT v = 1; v < 4; ++v)
    EXPECT_EQ(DrawPoint(rig, buffer.Get(), D3D11_MAP_WRITE_NO_OVERWRITE, v, PointAt(int(v), 5, Colour(int(v), 1))), first);
  void* renamed = DrawPoint(rig, buffer.Get(), D3D11_MAP_WRITE_DISCARD, 0, PointAt(9, 9, Colour(9, 2)));
  EXPECT_EQ(DrawPoint(rig, buffer.Get(), D3D11_MAP_WRITE_NO_OVERWRITE, 1, PointAt(10, 9, Colour(10, 2))), renamed);
  // A readback sees the bytes written last.
  D3D11_BUFFER_DESC sd;
  sd.ByteWidth = 20 * 64;
  sd.Usage = D3D11_USAGE_STAGING;
  sd.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Buffer> staging;
  ASSERT_EQ(rig.FDevice->CreateBuffer(&sd, nullptr, staging.GetAddressOf()), S_OK);
  rig.FContext->CopyResource(staging.Get(), buffer.Get());
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(rig.FContext->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  TestVertex back[2];
  std::memcpy(back, m.pData, sizeof back);
  rig.FContext->Unmap(staging.Get(), 0);
  EXPECT_EQ(back[0].rgba, Colour(9, 2));
  EXPECT_EQ(back[1].rgba, Colour(10, 2));

  EXPECT_EQ(rig.Pixel(1, 1), PixelOf(Colour(1, 0)));
  for (int v = 1; v < 4; ++v) EXPECT_EQ(rig.Pixel(v, 5), PixelOf(Colour(v, 1)));
  EXPECT_EQ(rig.Pixel(9, 9), PixelOf(Colour(9, 2)));
  EXPECT_EQ(rig.Pixel(10, 9), PixelOf(Colour(10, 2)));
  EXPECT_EQ(rig.Covered(0), 6);
}

TEST(D3D11Buffers, QueuedDrawsOutliveTheirBufferAndSeeNoLaterUpdate) {
  Rig rig(16, 16);
  rig.FContext->SetWorkerThreads(3);
  {
    // The last reference goes while its draws are queued.
    ComPtr<ID3D11Buffer> dynamic = MakeBuffer(rig, 20 * 64, D3D11_USAGE_DYNAMIC);
    BindPoints(rig, dynamic.Get());
    DrawPoint(rig, dynamic.Get(), D3D11_MAP_WRITE_DISCARD, 0, PointAt(2, 3, Colour(2, 0)));
    DrawPoint(rig, dynamic.Get(), D3D11_MAP_WRITE_DISCARD, 0, PointAt(4, 3, Colour(4, 0)));
    BindPoints(rig, nullptr);
  }
  // A default buffer updated between two draws: the first draws the bytes before.
  const TestVertex before = PointAt(6, 7, Colour(6, 1)), after = PointAt(8, 7, Colour(8, 1));
  ComPtr<ID3D11Buffer> fixed = MakeBuffer(rig, sizeof before, D3D11_USAGE_DEFAULT, &before);
  BindPoints(rig, fixed.Get());
  rig.FContext->Draw(1, 0);
  rig.FContext->UpdateSubresource(fixed.Get(), 0, nullptr, &after, 0, 0);
  rig.FContext->Draw(1, 0);
  rig.FContext->Flush();
  EXPECT_EQ(rig.Pixel(2, 3), PixelOf(Colour(2, 0)));
  EXPECT_EQ(rig.Pixel(4, 3), PixelOf(Colour(4, 0)));
  EXPECT_EQ(rig.Pixel(6, 7), PixelOf(Colour(6, 1)));
  EXPECT_EQ(rig.Pixel(8, 7), PixelOf(Colour(8, 1)));
  EXPECT_EQ(rig.Covered(0), 4);
}

}  // namespace
}  // namespace nuvek::testing
