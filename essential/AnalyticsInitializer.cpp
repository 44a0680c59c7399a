/*
 * Brings the start-up hook and the tracking answers together in one helper, StartService, which
 * initializes the analytics service inside Analytics::Guarded.
 */
#include "essential/AnalyticsInitializer.h"

#include "platform/engine/World.h"
#include "essential/Analytics.h"
#include "platform/services/AnalyticsService.h"

namespace Korvan::Essential::Internal {
namespace {
void StartService() {
    // Initialize can be called several times in one run, as the hook and later answers all end
    // here.
    Analytics::Guarded([] { Services::AnalyticsService::Initialize(); });
}
}  // namespace

void AnalyticsInitializer::InitAnalytics() {
    Singleton();
    StartService();
}

AnalyticsInitializer& AnalyticsInitializer::Singleton() { return Engine::World::Current().Context<AnalyticsInitializer>(); }

void AnalyticsInitializer::Init() { StartService(); }
void AnalyticsInitializer::OnTrackingNotDetermined() { StartService(); }
void AnalyticsInitializer::OnTrackingRestricted() { StartService(); }
void AnalyticsInitializer::OnTrackingDenied() { StartService(); }
void AnalyticsInitializer::OnTrackingAuthorized() { StartService(); }

}  // namespace Korvan::Essential::Internal
