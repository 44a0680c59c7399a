#pragma once
// Small engine allocations of one size (components, life tokens) come from shared slabs: the
// per-frame loops walk memory that lies close together, and cloning a template (a few hundred
// of them at once) takes them off a free list rather than out of the general heap.
#include <cstddef>

namespace Korvan::Engine::Slabs {

// Blocks above 512 bytes, and every block under AddressSanitizer, come from the general heap.
void* Allocate(std::size_t size);
// `size` is the one given to Allocate.
void Free(void* p, std::size_t size) noexcept;

}  // namespace Korvan::Engine::Slabs
