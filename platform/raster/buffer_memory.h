#pragma once

// The memory of a front end's buffer, which queued draws read in place instead of copying.
// A discarding write must then not get bytes a queued draw still reads: like a hardware
// driver, the buffer moves (is renamed) to bytes no queued draw reads, further along its
// block or in a block no draw holds, and the draws keep the block they read alive.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com.h"

namespace nuvek::raster {

// Vertex memory that queued draws read where it is. Each queued draw holds a reference and
// moves readEnd past the bytes it reads; while anyone besides the owner holds one, the
// owner writes no byte below readEnd.
class VertexStorage : public IUnknown {
 public:
  const std::uint8_t* bits = nullptr;
  std::size_t readEnd = 0;  // from bits

 protected:
  ~VertexStorage() override = default;
};

class MemoryBlock;

class BufferMemory {
 public:
  BufferMemory();
  ~BufferMemory();
  BufferMemory(const BufferMemory&) = delete;
  BufferMemory& operator=(const BufferMemory&) = delete;

  // The first block: bytes holding initial, or zeros. A buffer that is to be discarded
  // while draws are queued (a dynamic vertex buffer) gets room to move along at once, so
  // the first frame drawn with threads allocates nothing. False when out of memory.
  bool Allocate(std::size_t bytes, const void* initial, bool renamed);
  std::uint8_t* Data() const { return FData; }
  VertexStorage* Storage() const { return FStorage; }
  // Queued draws may still read the bytes of Data().
  bool Held() const { return FStorage && FStorage->References() > 1; }
  // For a discarding write: moves Data() to bytes no queued draw reads. False when that
  // would take more memory than a buffer may: the caller then waits for the queue and
  // calls Restart. Mostly nothing holds the bytes, and they are used again from the start.
  bool Discard() {
    if (!FStorage || FStorage->References() > 1) return Rename();
    Restart();
    return true;
  }
  // Data() at the start of its block, for when no queued draw holds any.
  void Restart() {
    if (!FStorage) return;
    FStorage->readEnd = 0;
    FData = FBlockStart;
  }

 private:
  bool Rename();
  void Use(MemoryBlock* block, std::size_t at);

  std::uint8_t* FData = nullptr;
  std::uint8_t* FBlockStart = nullptr;  // of FStorage
  std::size_t FBytes = 0;
  VertexStorage* FStorage = nullptr;  // the block holding FData, one of FBlocks
  std::vector<ComPtr<MemoryBlock>> FBlocks;
};

}  // namespace nuvek::raster
