/*
 * Captures the call stack as text when a Korvan exception is constructed, and joins type, message
 * and stack into one report text.
 */
#include "platform/engine/Exception.h"

#include <execinfo.h>

#include <cstdlib>

#include "platform/engine/Debug.h"

namespace Korvan {

Exception::Exception(const std::string& message) : std::runtime_error(message) {
    void* frames[32];
    int n = backtrace(frames, 32);
    // A null result leaves the trace empty, and FullExceptionText then omits it. The strings live
    // in the same block as the array, so the single free below releases both.
    if (char** symbols = backtrace_symbols(frames, n)) {
        // Skip this constructor's own frame.
        for (int i = 1; i < n; ++i) {
            m_StackTrace += "  at ";
            m_StackTrace += symbols[i];
            m_StackTrace += '\n';
        }
        std::free(symbols);
    }
}

namespace Engine {
std::string FullExceptionText(const std::exception& e) {
    std::string text = DescribeException(e);
    // Other exception types fail the cast and report only type and message.
    if (auto* k = dynamic_cast<const Korvan::Exception*>(&e); k && !k->StackTrace().empty()) text += "\n" + k->StackTrace();
    return text;
}
std::string FullExceptionText(std::exception_ptr e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return FullExceptionText(ex);
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace Engine
}  // namespace Korvan
