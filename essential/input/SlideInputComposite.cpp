/*
 * Combines a contact button and a pointer position into one SlideInput value for the slide action.
 */
#include "essential/input/SlideInputComposite.h"

#include "platform/input/InputSystem.h"

namespace Korvan::Essential {

std::vector<Input::InputCompositePart<SlideInputComposite>> SlideInputComposite::Parts() {
    return {{"contact", "Button", &SlideInputComposite::contact},
            {"position", "Vector2", &SlideInputComposite::position}};
}

void SlideInputComposite::Register() { Input::InputSystem::RegisterBindingComposite<SlideInputComposite>(); }

SlideInput SlideInputComposite::ReadValue(Input::InputBindingCompositeContext& context) {
    // The braces fill SlideInput by field order, Contact then Position, so reordering its fields
    // means changing this line.
    return {context.ReadValueAsButton(contact), context.ReadValue<Engine::Vector2>(position)};
}

}  // namespace Korvan::Essential
