// The generators behind the random-pick extensions.
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/IListEx.h"
#include "platform/engine/World.h"

namespace Korvan::Common::SDK {

namespace {
// Each generator is the world's own, made on first use in the order the game asks for them.
struct EnumerableRandom {
    PseudoRandom random;
};
struct ListRandom {
    PseudoRandom random;
};
}  // namespace

PseudoRandom& IEnumerableEx::sr_Random() { return Engine::World::Current().Context<EnumerableRandom>().random; }

PseudoRandom& IListEx::sr_Random() { return Engine::World::Current().Context<ListRandom>().random; }

}  // namespace Korvan::Common::SDK
