#pragma once
// Korvan's tweening library: values driven from a start to an end over time.
//
//   #include "platform/tween/Tween.h"
//   namespace Tw = Korvan::Tween;
//
//   // A value through a getter and a setter (float, Vector2, Vector3, Quaternion, Color):
//   Tw::Tween t = Tw::To([&] { return m_Ratio; }, [&](float v) { m_Ratio = v; }, 1.0f, 0.5f);
//   t.SetDelay(0.1f).SetEase(Tw::Ease::InOutSine).OnComplete([] { /* at the end */ });
//
//   // Shortcuts on transforms and materials (the transform becomes the tween's target):
//   Tw::MoveY(transform, 0.0f, 1.2f).SetEase(Tw::Ease::InQuad);
//   Tw::LocalRotateBy(transform, {0, 0, 360}, 2.0f).SetEase(Tw::Ease::Linear).SetLoops(-1, Tw::LoopType::Incremental);
//   Tw::Scale(transform, 0.1f, 0.3f).From();                  // from 0.1 to the current scale
//   Tw::MaterialFloat(renderer.material(), "_Outline", 0.4f, 0.6f).SetLoops(-1);
//   Tw::ShakePosition(transform, 0.6f, {0.1f, 0.1f, 0.3f}, {.vibrato = 50});
//
//   // Sequences:
//   Tw::Sequence s = Tw::Sequence::Create();
//   s.Append(Tw::LocalMove(transform, pos, 1.0f)).Insert(0.0f, Tw::LocalRotate(transform, rot, 1.0f));
//   s.AppendInterval(0.2f).AppendCallback([] { /* after both */ });
//
//   // Control: Pause, Play, Restart (with the delay), Goto(time, andPlay), Complete, Kill(complete).
//   Tw::KillTweensOf(&transform);    // every tween of a target
//   Tw::SetTimeScale(0.0f);          // freezes every tween
//
// Rules:
// - A tween plays at once, in game time (the engine's scaled delta time) times the global
//   scale, once per frame after LateUpdate. Its start value is read when it starts, after its
//   delay; From() swaps in a fixed start.
// - Ease::Unset is the library's default ease, OutQuad. Sequences and shakes ease linearly unless
//   told otherwise.
// - By default a tween is killed when it completes (OnComplete runs, then OnKill). With
//   SetAutoKill(false) it stays at its end and can be restarted.
// - A handle to a killed tween tests false and every operation on it does nothing. Tweens of
//   engine objects (transform shortcuts, SetTarget(engineObject)) kill themselves once the object
//   is destroyed, so they never write into freed memory.
// - A tween inside a sequence is driven by the sequence: control it through the sequence.
#include "platform/tween/Ease.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TimeScale.h"
#include "platform/tween/TweenHandle.h"
