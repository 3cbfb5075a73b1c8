#pragma once

#include <cstddef>

namespace nuvek::component_memory {

// Memory for components. A document's controls take a few hundred bytes to a few
// kilobytes each, past what the system allocator serves from its per-thread caches, so
// reading a large document spent much of its time allocating them. Freed blocks are
// kept per size (in steps of 64 bytes, up to 4 KB) for the next component of about that
// size made on the same thread, up to kKeptBytes per thread; the rest goes back at once.
// Builds with AddressSanitizer use the system allocator alone, so use after free is
// still caught there.
inline constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

void* Allocate(std::size_t Size);
// Size is the size Allocate was asked for.
void Release(void* P, std::size_t Size) noexcept;

}  // namespace nuvek::component_memory
