#include "platform/engine/Slabs.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace Korvan::Engine::Slabs {
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_UseSlabs = false;  // let the sanitizer see every allocation
#else
constexpr bool c_UseSlabs = true;
#endif
constexpr std::size_t c_Granule = 16;
constexpr std::size_t c_MaxSlabbed = 512;
constexpr std::size_t c_SlabBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};
struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};
// Each thread carves and recycles from its own free lists (a world runs on one thread), so the
// hot path takes no lock; the blocks themselves belong to the process, so a block freed on
// another thread, or after its thread ended, still points into live memory.
struct ThreadSlabs {
    SizeClass classes[c_MaxSlabbed / c_Granule + 1];
};
ThreadSlabs& TheSlabs() {
    thread_local ThreadSlabs slabs;
    return slabs;
}
char* NewBlock() {
    static std::mutex* lock = new std::mutex();
    static auto* blocks = new std::vector<std::unique_ptr<char[]>>();  // never destroyed: blocks may outlive static teardown
    std::lock_guard<std::mutex> guard(*lock);
    blocks->push_back(std::make_unique<char[]>(c_SlabBytes));
    return blocks->back().get();
}
}  // namespace

void* Allocate(std::size_t size) {
    if (!c_UseSlabs || size > c_MaxSlabbed) return ::operator new(size);
    std::size_t rounded = (size + c_Granule - 1) / c_Granule * c_Granule;
    SizeClass& sc = TheSlabs().classes[rounded / c_Granule];
    if (sc.free) {
        FreeNode* n = sc.free;
        sc.free = n->next;
        return n;
    }
    if (sc.cursor + rounded > sc.end) {
        sc.cursor = NewBlock();
        sc.end = sc.cursor + c_SlabBytes;
    }
    void* p = sc.cursor;
    sc.cursor += rounded;
    return p;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!c_UseSlabs || size > c_MaxSlabbed) {
        ::operator delete(p);
        return;
    }
    std::size_t rounded = (size + c_Granule - 1) / c_Granule * c_Granule;
    SizeClass& sc = TheSlabs().classes[rounded / c_Granule];
    auto* n = static_cast<FreeNode*>(p);
    n->next = sc.free;
    sc.free = n;
}

}  // namespace Korvan::Engine::Slabs
