#include "game/ui/NumberText.h"

#include <charconv>
#include <cstdlib>

namespace Game::UI {

std::string GroupDigits(long long value) {
    // The magnitude as unsigned, so the lowest long long does not overflow on negation.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return value < 0 ? "-" + grouped : grouped;
}

std::string ShortFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace Game::UI
