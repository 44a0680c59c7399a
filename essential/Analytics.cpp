#include "essential/Analytics.h"

#include "platform/engine/Exception.h"
#include "platform/services/AnalyticsService.h"

namespace Korvan::Essential {

void Analytics::LogException(const std::exception& e) {
    Services::AnalyticsService::SendErrorEvent(Services::AnalyticsService::Severity::Error, Engine::FullExceptionText(e));
}

void Analytics::LogException(std::exception_ptr e) {
    if (!e) return;
    Services::AnalyticsService::SendErrorEvent(Services::AnalyticsService::Severity::Error, Engine::FullExceptionText(e));
}

}  // namespace Korvan::Essential
