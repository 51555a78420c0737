#include "engine/storage/Json.h"

#include <charconv>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/storage/JsonRecord.h"

namespace Engine {

namespace {

std::string Describe(std::string_view source, std::string_view pointer, std::string_view problem) {
    std::string text;
    if (!source.empty()) {
        text += source;
        text += ": ";
    }
    if (!pointer.empty()) {
        text += pointer;
        text += ": ";
    }
    text += problem;
    return text;
}

}  // namespace

JsonError::JsonError(std::string_view source, std::string_view pointer, std::string_view problem)
    : std::runtime_error(Describe(source, pointer, problem)),
      _source(source),
      _pointer(pointer),
      _problem(problem) {}

namespace Json {

std::string Dump(const Value& value) {
    try {
        return value.dump();
    } catch (const nlohmann::json::exception& error) {
        throw JsonError({}, {}, error.what());
    }
}

Value Parse(std::string_view text, std::string_view source) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonError(source, {}, std::string("not valid JSON: ") + error.what());
    }
}

std::string PointerToken(std::string_view name) {
    std::string token;
    token.reserve(name.size());
    for (char c : name) {
        if (c == '~')
            token += "~0";
        else if (c == '/')
            token += "~1";
        else
            token += c;
    }
    return token;
}

Value WriteFloat(float value) {
    // The shortest text that reads back as this float, read as a double, so the document
    // shows 0.1 rather than 0.10000000149011612.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

void Reader::Fail(std::string_view problem) const { throw JsonError(_source, _pointer, problem); }

void Reader::FailType(std::string_view expected, const Value& got) const {
    std::string problem = "expected ";
    problem += expected;
    problem += ", got ";
    problem += got.is_null() ? "null" : got.type_name();
    if (got.is_primitive() && !got.is_null()) {
        std::string shown = got.dump();
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        problem += " " + shown;
    }
    Fail(problem);
}

void Reader::Warn(std::string_view problem) const { Log::Warning(Describe(_source, _pointer, problem)); }

}  // namespace Json

}  // namespace Engine
