// The engine's slabs: blocks of a size never overlap, a freed block is handed out again for its
// size, and a block freed on another thread is still good memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Slabs.h"

namespace Korvan::Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_Pooled = false;  // every block comes from the sanitizer's heap
#else
constexpr bool c_Pooled = true;
#endif

TEST(SlabsTest, BlocksOfEachSizeAreDisjointWritableAndReused) {
    // Sizes within a granule, on its edges, the largest slabbed one and one from the heap.
    for (const std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{184}, std::size_t{512},
                                   std::size_t{513}, std::size_t{4096}}) {
        std::vector<std::pair<uintptr_t, uintptr_t>> spans;
        std::vector<void*> blocks;
        // More than a slab's worth of the smallest sizes, so a second slab is carved too.
        for (int i = 0; i < 5000; ++i) {
            void* p = Slabs::Allocate(size);
            std::memset(p, i & 0xFF, size);
            blocks.push_back(p);
            spans.emplace_back(reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + size);
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i) ASSERT_GE(spans[i].first, spans[i - 1].second) << "size " << size;
        for (size_t i = 0; i < blocks.size(); ++i)
            ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], static_cast<unsigned char>(i & 0xFF)) << "size " << size;

        void* last = blocks.back();
        blocks.pop_back();
        Slabs::Free(last, size);
        void* again = Slabs::Allocate(size);
        if (c_Pooled && size <= 512) {
            EXPECT_EQ(again, last) << "a freed slab block is the next one handed out, size " << size;
        }
        blocks.push_back(again);
        for (void* p : blocks) Slabs::Free(p, size);
    }
}

TEST(SlabsTest, ABlockFreedOnAnotherThreadServesThatThread) {
    void* p = Slabs::Allocate(48);
    std::memset(p, 0xAB, 48);
    void* reused = nullptr;
    std::thread([&] {
        Slabs::Free(p, 48);
        reused = Slabs::Allocate(48);
        std::memset(reused, 0xCD, 48);
        Slabs::Free(reused, 48);
    }).join();
    if (c_Pooled) {
        EXPECT_EQ(reused, p);
    }
}

}  // namespace
}  // namespace Korvan::Engine
