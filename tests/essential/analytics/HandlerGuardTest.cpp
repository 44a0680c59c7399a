// Framework handlers report what escapes their bodies as analytics errors and return normally.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "essential/AnalyticsBehaviour.h"
#include "essential/Framework.h"
#include "essential/GameStateInfo.h"
#include "essential/GameStateObservable.h"
#include "essential/LevelManager.h"
#include "essential/View.h"
#include "essential/utility/HapticsBehaviour.h"
#include "platform/services/AnalyticsService.h"
#include "tests/support/TestWorld.h"

using namespace Korvan::Essential;
using namespace Korvan::Engine;
using Korvan::Services::AnalyticsService;

namespace {

class HandlerGuardTest : public Korvan::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
    }
    void TearDown() override {
        Debug::SetListener(nullptr);
        TestWorld::TearDown();
    }
    // The next log entry throws out of the code that wrote it, once.
    static void ThrowOnNextLog() {
        Debug::SetListener([armed = true](const LogEntry& entry) mutable {
            if (!armed) return;
            armed = false;
            throw std::runtime_error("log sink failed on: " + entry.message);
        });
    }
    static std::string ErrorMessages() {
        std::string all;
        for (const auto& e : AnalyticsService::Events())
            if (e.kind == "error" && e.severity == "Error") all += e.message + "\n";
        return all;
    }
};

}  // namespace

TEST_F(HandlerGuardTest, AFailingHandlerBodyIsReportedAsAnErrorAndTheHandlerReturns) {
    struct Case {
        const char* handler;
        std::function<void()> provoke;  // runs the handler so that its body fails
        const char* reported;           // part of the error event's text
    };
    const Case cases[] = {
        {"View.Awake",
         [] {
             // Awake keeps a child object across loads: the log warns, and the sink throws.
             Entity* parent = Entity::Create("Canvas");
             ThrowOnNextLog();
             Entity::Create("View", &parent->GetTransform())->AddComponent<View>();
         },
         "DontDestroyOnLoad only works for root GameObjects"},
        {"View.BtnRestart_Click",
         [] {
             auto& restore = GameStateObservable::Singleton().Restore;
             restore.Add(Callback<>::FromFunction([] { throw std::runtime_error("a Restore subscriber failed"); }));
             GameStateInfo::Singleton().State = GameState::Over;
             Entity::Create("Button")->AddComponent<View>()->BtnRestart_Click();
         },
         "a Restore subscriber failed"},
        {"LevelManager.Awake",
         [] {
             Entity::Create("First")->AddComponent<LevelManager>();
             ThrowOnNextLog();  // the duplicate's error
             Entity::Create("Second")->AddComponent<LevelManager>();
         },
         "LevelManager is a Singleton Component."},
        // Both start-up hooks, once the framework object has gone (the application is quitting);
        // these two rows come last, as the framework stays gone.
        {"AnalyticsBehaviour.Lay",
         [] {
             Framework::Lay();
             World::Current().Destroy(&Framework::Singleton()->GetEntity());
             World::Current().StepFrames(1, 1.0f / 60);
             AnalyticsBehaviour::Lay();
         },
         "AnalyticsBehaviour.Lay: there is no framework object"},
        {"HapticsBehaviour.Lay", [] { Korvan::SDK::HapticsBehaviour::Lay(); },
         "HapticsBehaviour.Lay: there is no framework object"},
    };
    for (const Case& c : cases) {
        AnalyticsService::Reset();
        AnalyticsService::OpenInMemory();
        Debug::Clear();
        EXPECT_NO_THROW(c.provoke()) << c.handler;
        Debug::SetListener(nullptr);
        const std::string errors = ErrorMessages();
        EXPECT_NE(errors.find(c.reported), std::string::npos) << c.handler << " reported: " << errors;
        EXPECT_EQ(Debug::Count(LogType::Exception), 0) << c.handler << ": the engine had to catch it";
        Frames(1);  // the frame goes on
    }
}
