#include "engine/storage/Json.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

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

namespace {

// Follows the parser through the document, so that a failure can name the member it happened
// in, and refuses nesting deeper than kMaxDepth before anything recurses over it.
class PointerTracker {
public:
    explicit PointerTracker(std::string_view source) : _source(source) {}

    bool operator()(int, Value::parse_event_t event, const Value& parsed) {
        using Event = Value::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                StartElement();
                if (_frames.size() >= kMaxDepth)
                    throw JsonError(_source, Pointer(/*elementStarted=*/true),
                                    "nested deeper than " + std::to_string(kMaxDepth) + " levels");
                _frames.push_back({event == Event::array_start, 0, {}});
                break;
            case Event::key:
                _frames.back().key = parsed.get<std::string>();
                break;
            case Event::value:
                StartElement();
                break;
            case Event::object_end:
            case Event::array_end:
                _frames.pop_back();
                break;
        }
        return true;
    }

    // The member being read when the parser stopped: the innermost object's last key, or the
    // innermost array's element being read (its next one, unless that one has begun already).
    std::string Pointer(bool elementStarted = false) const {
        std::string pointer;
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            const bool innermost = i + 1 == _frames.size();
            if (frame.isArray) {
                const std::size_t index = innermost && !elementStarted ? frame.started : frame.started - 1;
                pointer += '/' + std::to_string(index);
            } else if (!frame.key.empty() || !innermost) {
                pointer += '/' + PointerToken(frame.key);
            }
        }
        return pointer;
    }

private:
    struct Frame {
        bool isArray;
        std::size_t started;  // elements begun so far (arrays)
        std::string key;      // the member being read (objects)
    };

    void StartElement() {
        if (!_frames.empty() && _frames.back().isArray) ++_frames.back().started;
    }

    std::string _source;
    std::vector<Frame> _frames;
};

}  // namespace

Value Parse(std::string_view text, std::string_view source) {
    PointerTracker tracker(source);
    try {
        return Value::parse(text.begin(), text.end(), std::ref(tracker));
    } catch (const JsonError&) {
        throw;
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonError(source, {}, std::string("not valid JSON: ") + error.what());
    } catch (const nlohmann::json::exception& error) {
        // A number too large for a double, and whatever else the parser refuses past the syntax.
        throw JsonError(source, tracker.Pointer(), std::string("not valid JSON: ") + error.what());
    } catch (const std::bad_alloc&) {
        // A file within its size cap that still takes all memory to read: say which one.
        throw JsonError(source, tracker.Pointer(), "out of memory while reading it");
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

void Reader::FailMember(std::string_view name, std::string_view problem) const {
    throw JsonError(_source, _pointer + "/" + PointerToken(name), problem);
}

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
