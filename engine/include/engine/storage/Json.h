#pragma once
// JSON as the engine reads and writes it: nlohmann::ordered_json, so members keep the order
// they were written in, dumped compact (no spaces, no line breaks). Errors name the source
// (a file or a store key) and, where there is one, the JSON pointer of the member at fault.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A JSON document that could not be parsed, or that does not fit the record it is read into.
// what() reads "<source>: <pointer>: <problem>", e.g.
// "assets/Settings.json: /Items/2/Levels: expected an array, got a number".
class JsonError : public std::runtime_error {
public:
    JsonError(std::string_view source, std::string_view pointer, std::string_view problem);

    const std::string& Source() const { return _source; }
    // JSON pointer of the member at fault ("" for the whole document).
    const std::string& Pointer() const { return _pointer; }
    const std::string& Problem() const { return _problem; }

private:
    std::string _source;
    std::string _pointer;
    std::string _problem;
};

namespace Json {

using Value = nlohmann::ordered_json;

// Compact text: {"a":1,"b":[1,2]}. Throws JsonError when a string is not valid UTF-8.
std::string Dump(const Value& value);
// Documents nest at most this deep (objects and arrays); deeper ones are refused by Parse
// before anything walks them recursively. Content the game ships nests less than 10 deep.
inline constexpr std::size_t kMaxDepth = 128;

// Parses a whole document. Throws JsonError naming `source` and the position of the fault, or
// the JSON pointer of the member at fault where there is one (a number too large for a double,
// nesting deeper than kMaxDepth). No other exception leaves it.
Value Parse(std::string_view text, std::string_view source = {});

// One reference token of a JSON pointer, escaped ("a/b" -> "a~1b", "x~y" -> "x~0y").
std::string PointerToken(std::string_view name);

}  // namespace Json

}  // namespace Engine
