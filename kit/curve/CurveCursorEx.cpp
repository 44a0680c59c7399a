/*
 * Builds one motion on the curve's entity: a tween changes the cursor's distance ratio, and the
 * follower components carry the object to the cursor's place. The result is filled in step by
 * step, so an early return hands back whatever was set until then, perhaps a cursor without a
 * tween. The tween's callbacks hold Refs instead of raw pointers, because the curve and its
 * components can go before the tween does.
 */
#include "kit/curve/CurveCursorEx.h"

#include "essential/Analytics.h"
#include "platform/curve/CurveRotateByCursor.h"
#include "platform/curve/CurveTranslateByCursor.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"
#include "platform/engine/World.h"

namespace Korvan::SDK {

using Curves::CurveCursor;
using Curves::CurveRotateByCursor;
using Curves::CurveTranslateByCursor;

MoveByCursorReturn CurveCursorEx::MoveByCursor(Engine::Transform* trans, const MoveByCursorArg& arg,
                                               std::function<void()> completedCallback) {
    MoveByCursorReturn result;
    Essential::Analytics::Guarded([&] {
        Curves::Curve* curve = arg.Curve();
        if (!curve) throw NullReferenceException("CurveCursorEx.MoveByCursor: the curve to move along is missing");
        Engine::Entity& curveEntity = curve->GetEntity();
        CurveCursor* cursor = CurveCursor::AddTo(curveEntity);
        if (!cursor) return;
        result.MoveCursor = cursor;

        auto* translate = curveEntity.AddComponent<CurveTranslateByCursor>();
        // Stays null when no turning is asked for, hence the tests before each later use.
        CurveRotateByCursor* rotate = arg.IsRotate() ? curveEntity.AddComponent<CurveRotateByCursor>() : nullptr;
        if (!translate) return;
        translate->SetCursor(cursor);
        translate->SetObjectToManipulate(trans);
        if (rotate) {
            rotate->SetCursor(cursor);
            rotate->SetObjectToManipulate(trans);
        }
        // Must precede the tween, whose getter reads its starting value from the cursor. With
        // ratios 0.25 and 0.75 the cursor stands at 0.25 from here on, through any delay, and then
        // runs to 0.75.
        cursor->SetDistanceRatio(arg.StartDistanceRatio());

        Engine::Ref<CurveCursor> cursorRef(cursor);
        Engine::Ref<CurveTranslateByCursor> translateRef(translate);
        Engine::Ref<CurveRotateByCursor> rotateRef(rotate);
        Tween::Tween tween = Tween::To(
            [cursorRef] { return cursorRef ? cursorRef->DistanceRatio() : 0.0f; },
            [cursorRef](float ratio) {
                if (cursorRef) cursorRef->SetDistanceRatio(ratio);
            },
            arg.EndDistanceRatio(), arg.Duration());
        // The cursor bounds the tween's life: should the curve go first, the tween is killed too.
        tween.SetDelay(arg.Delay()).SetEase(arg.Ease()).SetTarget(cursor);
        tween.OnComplete([completedCallback] {
            // Calling an empty std::function throws, so a missing callback is skipped.
            if (completedCallback) Essential::Analytics::Guarded(completedCallback);
        });
        tween.OnKill([rotateRef, translateRef, cursorRef] {
            // The followers move the object in LateUpdate, before tweens step: bring the object to
            // the cursor's final place once more, or the last step would never reach it.
            if (translateRef) translateRef->Apply();
            if (rotateRef) rotateRef->Apply();
            // The followers go before the cursor they read, and only after Apply has used all
            // three.
            if (rotateRef) Engine::Destroy(rotateRef.Get());
            if (translateRef) Engine::Destroy(translateRef.Get());
            if (cursorRef) Engine::Destroy(cursorRef.Get());
        });
        result.MoveTweener = tween;
    });
    return result;
}

}  // namespace Korvan::SDK
