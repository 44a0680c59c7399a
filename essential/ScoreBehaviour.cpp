/*
 * Copies the score into the text once per enabling; the text is not registered with Score here, so
 * later changes wait for the next enabling.
 */
#include "essential/ScoreBehaviour.h"

#include <string>

#include "essential/Analytics.h"
#include "essential/Score.h"
#include "platform/engine/Entity.h"
#include "platform/engine/Exception.h"

namespace Korvan::SDK {

void ScoreBehaviour::OnEnable() {
    Essential::Analytics::Guarded([&] {
        if (!ScoreText)
            throw NullReferenceException("ScoreBehaviour on '" + GetEntity().Name() + "': ScoreText is missing");
        ScoreText->SetText(std::to_string(Essential::Score::Singleton().Value()));
    });
}

}  // namespace Korvan::SDK
