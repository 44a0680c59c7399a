// The generators behind the random-pick extensions.
#include "kit/extensions/IEnumerableEx.h"
#include "kit/extensions/IListEx.h"

namespace Korvan::Common::SDK {

PseudoRandom& IEnumerableEx::sr_Random() {
    static PseudoRandom random;
    return random;
}

PseudoRandom& IListEx::sr_Random() {
    static PseudoRandom random;
    return random;
}

}  // namespace Korvan::Common::SDK
