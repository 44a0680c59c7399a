#pragma once
// An exception that captures the call stack where it was made, for error reports.
#include <stdexcept>
#include <string>

namespace Korvan {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    const std::string& StackTrace() const { return m_StackTrace; }

private:
    std::string m_StackTrace;
};

// Thrown where an argument is out of its range; names the parameter.
class ArgumentException : public Exception {
public:
    ArgumentException(const std::string& message, std::string paramName)
        : Exception(message + " (Parameter '" + paramName + "')"), m_ParamName(std::move(paramName)) {}
    const std::string& ParamName() const { return m_ParamName; }

private:
    std::string m_ParamName;
};

// A missing (null or destroyed) object was used.
class NullReferenceException : public Exception {
public:
    using Exception::Exception;
};

namespace Engine {
// Full text of an exception for a report: type, message and, where captured, the stack trace.
std::string FullExceptionText(const std::exception& e);
std::string FullExceptionText(std::exception_ptr e);
}  // namespace Engine

}  // namespace Korvan
