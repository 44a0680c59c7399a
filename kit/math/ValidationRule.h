#pragma once
// Rules that answer yes or no, with an error text when they say no.
#include <string>

namespace Korvan::SDK {

struct ValidationResult {
    bool m_IsValid = false;
    std::string m_ErrorContent;

    ValidationResult() = default;
    ValidationResult(bool isValid, std::string errorContent) : m_IsValid(isValid), m_ErrorContent(std::move(errorContent)) {}
    bool IsValid() const { return m_IsValid; }
    const std::string& ErrorContent() const { return m_ErrorContent; }
};

class ValidationRule {
public:
    virtual ~ValidationRule() = default;
    virtual ValidationResult Validate() = 0;
};

}  // namespace Korvan::SDK
