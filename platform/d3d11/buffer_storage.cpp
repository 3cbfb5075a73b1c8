// A buffer's memory and its renaming. Queued draws read vertex bytes where they lie, so a
// discarding map must not hand out bytes a queued draw still reads: like a hardware
// driver, it moves the buffer to bytes no queued draw reads (further along the same block,
// or a block no draw holds), and the draws keep the block they read alive.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/d3d11/d3d11.h"
#include "platform/raster/draw_pipeline.h"

namespace nuvek {
namespace d3d11sw {

// The buffer holds one reference to each of its blocks, each queued draw reading one
// another, so a block held by the buffer alone is free to write anywhere.
class BufferBlock final : public raster::VertexStorage {
 public:
  static BufferBlock* Make(std::size_t size) {
    auto* block = new (std::nothrow) BufferBlock;
    if (!block) return nullptr;
    block->FBytes.reset(new (std::nothrow) std::uint8_t[size]());
    if (!block->FBytes) {
      block->Release();
      return nullptr;
    }
    block->bits = block->FBytes.get();
    block->size = size;
    return block;
  }
  bool Shared() const { return References() > 1; }
  std::uint8_t* Bytes() const { return FBytes.get(); }

  std::size_t size = 0;

 private:
  BufferBlock() = default;
  std::unique_ptr<std::uint8_t[]> FBytes;
};

}  // namespace d3d11sw

namespace {

using d3d11sw::BufferBlock;

// A block made for renaming holds more than one buffer's worth, so the discards of a frame
// mostly move along one block instead of each taking a whole block.
std::size_t RenameBlockBytes(std::size_t width) {
  return width + std::clamp<std::size_t>(3 * width, std::size_t(1) << 20, std::size_t(16) << 20);
}
// Past this much memory made for renaming, a discard waits for the queued draws instead.
constexpr std::size_t kMostRenameBytes = std::size_t(64) << 20;
constexpr std::size_t kAlign = 64;  // where renamed bytes start: no cache line shared with a queued draw's

}  // namespace

ID3D11Buffer::ID3D11Buffer(const D3D11_BUFFER_DESC& desc) : ID3D11Resource(Kind::Buffer), FDesc(desc) {}
ID3D11Buffer::~ID3D11Buffer() = default;

bool ID3D11Buffer::Allocate(const void* initial) {
  BufferBlock* block = BufferBlock::Make(FDesc.ByteWidth);
  if (!block) return false;
  FBlocks.reserve(4);
  FBlocks.emplace_back().Attach(block);
  FStorage = block;
  FData = block->Bytes();
  if (initial) std::memcpy(FData, initial, FDesc.ByteWidth);
  return true;
}

void ID3D11Buffer::Discard(ID3D11DeviceContext& context) {
  auto use = [&](BufferBlock* block, std::size_t at) {
    if (at == 0) block->readEnd = 0;
    FStorage = block;
    FData = block->Bytes() + at;
  };
  auto* block = static_cast<BufferBlock*>(FStorage);
  if (!block->Shared()) return use(block, 0);
  const std::size_t width = FDesc.ByteWidth;
  const std::size_t next = (block->readEnd + kAlign - 1) / kAlign * kAlign;
  if (next <= block->size - width) return use(block, next);
  std::size_t renamed = 0;
  for (const ComPtr<BufferBlock>& b : FBlocks) {
    if (!b->Shared()) return use(b.Get(), 0);
    renamed += b->size;
  }
  renamed -= FBlocks[0]->size;
  const std::size_t bytes = RenameBlockBytes(width);
  if (renamed == 0 || renamed + bytes <= kMostRenameBytes)
    if (BufferBlock* fresh = BufferBlock::Make(bytes)) {
      FBlocks.emplace_back().Attach(fresh);
      return use(fresh, 0);
    }
  // No room for more: once the queue has run no draw holds a block.
  context.Flush();
  use(block, 0);
}

}  // namespace nuvek
