#pragma once
// The slide binding: a contact button and a pointer position read together as one SlideInput.
// Bindings name it "SlideInput".
#include <vector>

#include "essential/input/SlideInput.h"
#include "platform/input/InputBindingComposite.h"

namespace Korvan::Essential {

class SlideInputComposite : public Input::InputBindingComposite<SlideInput> {
public:
    int contact = 0;   // part "contact", layout "Button"
    int position = 0;  // part "position", layout "Vector2"

    static std::vector<Input::InputCompositePart<SlideInputComposite>> Parts();

    // Start-up hook (before the first scene loads): registers the composite.
    static void Register();

    SlideInput ReadValue(Input::InputBindingCompositeContext& context) override;
};

}  // namespace Korvan::Essential
