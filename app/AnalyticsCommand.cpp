/*
 * Prints stored analytics events to one stream and returns 0; a read error goes to the other
 * stream as a message and gives 1, so callers can use the result as the exit code.
 */
#include "app/AnalyticsCommand.h"

#include <ostream>

#include "platform/services/AnalyticsService.h"

namespace Korvan::App {

int PrintAnalytics(const std::filesystem::path& dataDir, bool json, std::optional<size_t> tail, std::ostream& out,
                   std::ostream& err) {
    using Services::AnalyticsService;
    try {
        for (const auto& e : AnalyticsService::ReadEvents(dataDir / "analytics.sqlite", tail))
            out << AnalyticsService::FormatEvent(e, json) << '\n';
        return 0;
    } catch (const Services::AnalyticsReadError& e) {
        err << "korvan analytics: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace Korvan::App
