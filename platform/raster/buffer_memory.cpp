#include "platform/raster/buffer_memory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace nuvek::raster {

// The buffer holds one reference to each of its blocks and each queued draw reading one
// another, so a block the buffer alone holds is free to write anywhere.
class MemoryBlock final : public VertexStorage {
 public:
  static MemoryBlock* Make(std::size_t size) {
    auto* block = new (std::nothrow) MemoryBlock;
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
  MemoryBlock() = default;
  std::unique_ptr<std::uint8_t[]> FBytes;
};

namespace {

// A block made for renaming holds more than one buffer's worth, so the discards of a frame
// mostly move along one block instead of each taking a whole one; small buffers, of which
// a program may have many, get a little more than that.
std::size_t RenameBlockBytes(std::size_t width) {
  return width + std::clamp<std::size_t>(3 * width, std::size_t(64) << 10, std::size_t(16) << 20);
}
// Past this many blocks or this much memory made for renaming, a discard waits for the
// queued draws instead.
constexpr std::size_t kMostBlocks = 8;
constexpr std::size_t kMostRenameBytes = std::size_t(64) << 20;
// Renamed bytes start on a cache line of their own: the caller writing them shares none
// with a worker reading a queued draw's.
constexpr std::size_t kAlign = 64;

}  // namespace

BufferMemory::BufferMemory() = default;
BufferMemory::~BufferMemory() = default;

bool BufferMemory::Allocate(std::size_t bytes, const void* initial, bool renamed) {
  MemoryBlock* block = MemoryBlock::Make(renamed ? RenameBlockBytes(bytes) : bytes);
  if (!block) return false;
  FBlocks.clear();
  FBlocks.reserve(kMostBlocks);
  FBlocks.emplace_back().Attach(block);
  FBytes = bytes;
  Use(block, 0);
  if (initial) std::memcpy(FData, initial, bytes);
  return true;
}

void BufferMemory::Use(MemoryBlock* block, std::size_t at) {
  if (at == 0) block->readEnd = 0;
  FStorage = block;
  FBlockStart = block->Bytes();
  FData = FBlockStart + at;
}

// Queued draws hold the block: the bytes move past what they read, or to a block none holds.
bool BufferMemory::Rename() {
  auto* block = static_cast<MemoryBlock*>(FStorage);
  if (!block) return true;
  const std::size_t next = (block->readEnd + kAlign - 1) / kAlign * kAlign;
  if (next <= block->size - FBytes) {
    Use(block, next);
    return true;
  }
  std::size_t renamed = 0;
  for (const ComPtr<MemoryBlock>& b : FBlocks) {
    if (!b->Shared()) {
      Use(b.Get(), 0);
      return true;
    }
    renamed += b->size;
  }
  renamed -= FBlocks[0]->size;
  const std::size_t bytes = RenameBlockBytes(FBytes);
  if (FBlocks.size() >= kMostBlocks || (renamed != 0 && renamed + bytes > kMostRenameBytes)) return false;
  MemoryBlock* fresh = MemoryBlock::Make(bytes);
  if (!fresh) return false;
  FBlocks.emplace_back().Attach(fresh);
  Use(fresh, 0);
  return true;
}

}  // namespace nuvek::raster
