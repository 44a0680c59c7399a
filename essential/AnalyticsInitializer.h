#pragma once
// Starts the analytics service once the first scene has loaded, and again on each answer of
// the platform's tracking-authorization prompt.
namespace Korvan::Engine {
struct ContextAccess;
}

namespace Korvan::Essential::Internal {

class AnalyticsInitializer {
public:
    // Start-up hook (after the first scene): creates the instance, then starts the service.
    static void InitAnalytics();
    static AnalyticsInitializer& Singleton();

    AnalyticsInitializer(const AnalyticsInitializer&) = delete;
    AnalyticsInitializer& operator=(const AnalyticsInitializer&) = delete;

    // Each of these starts the analytics service.
    void Init();
    void OnTrackingNotDetermined();
    void OnTrackingRestricted();
    void OnTrackingDenied();
    void OnTrackingAuthorized();

private:
    friend struct Engine::ContextAccess;
    AnalyticsInitializer() = default;
};

}  // namespace Korvan::Essential::Internal
