#pragma once
// Plain records to and from JSON, members in declaration order.
//
//   struct Level { int SceneIndex = 0; std::string Label; float Duration = 0; };
//   ENGINE_JSON_RECORD(Level, SceneIndex, Label, Duration)      // at namespace scope, after it
//
//   std::string text = Engine::Json::Write(level);   // {"SceneIndex":1,"Label":"Farm","Duration":60.0}
//   Engine::Json::ReadInto(Engine::Json::Parse(text, "x.json"), level, "x.json");
//
// Reading fills the members the document has and leaves the others as they were (so a record's
// defaults stand for absent members); an unknown member is ignored with a warning in the log. A
// member of the wrong type throws JsonError naming the source and the member's JSON pointer;
// the record may then be partly filled, so read into a fresh one when that matters.
//
// Members may be: bool, integers, float, double, enums (as their integer value), std::string,
// std::vector<T>, std::array<T, N> (exactly N elements), std::map<std::string, T>,
// std::optional<T> (empty while absent or null), Engine::Json::Value (kept as it stands) and
// other records. Another type becomes readable by specialising Engine::Json::Codec<T> with static
// `Value Write(const T&)` and `void Read(const Value&, T&, Reader&)`. Two wrappers make a strict
// file format: Required<T>, a member the document must have ("missing" at its pointer), and
// NonEmptyString, a name or path that may not be "".
//
//   struct Trail { Engine::Json::Required<double> Width; std::optional<double> Fade; };
//   ENGINE_JSON_RECORD(Trail, Width, Fade)               // {"Fade":1} -> "/Width: missing"

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/Json.h"

namespace Engine::Json {

// Where a read is in the document, for error messages; codecs receive it.
class Reader {
public:
    explicit Reader(std::string_view source) : _source(source) {}

    const std::string& Source() const { return _source; }
    const std::string& Pointer() const { return _pointer; }

    // Throws JsonError at the current member.
    [[noreturn]] void Fail(std::string_view problem) const;
    // "expected <what>, got <the value's JSON type>".
    [[noreturn]] void FailType(std::string_view expected, const Value& got) const;
    // A warning line in the log, at the current member.
    void Warn(std::string_view problem) const;

    // Throws JsonError at the member `name` of the current one.
    [[noreturn]] void FailMember(std::string_view name, std::string_view problem) const;

    // Reads `value` into `out` as the member `name` (or element `index`) of the current one.
    template <class T>
    void ReadMember(const Value& value, std::string_view name, T& out);
    template <class T>
    void ReadElement(const Value& value, std::size_t index, T& out);

private:
    std::string _source;
    std::string _pointer;
};

template <class T>
struct Codec;

// A record is a type ENGINE_JSON_RECORD was given for. Records are classes; saying so up front
// keeps integers, floats and enums out of the lookup below, which some compilers resolve
// against every record's visitor in sight.
template <class T>
concept Record = std::is_class_v<T> && requires(T& record) {
    EngineJsonFields(record, [](const char*, auto&) {});
};

template <class T>
Value ToJson(const T& value) {
    return Codec<T>::Write(value);
}
template <class T>
std::string Write(const T& value) {
    return Dump(ToJson(value));
}
template <class T>
void ReadInto(const Value& document, T& out, std::string_view source = {}) {
    Reader reader(source);
    Codec<T>::Read(document, out, reader);
}
// Parses `text` and reads it into `out`; errors name `source`.
template <class T>
void ReadTextInto(std::string_view text, T& out, std::string_view source = {}) {
    ReadInto(Parse(text, source), out, source);
}

template <class T>
void Reader::ReadMember(const Value& value, std::string_view name, T& out) {
    const std::size_t length = _pointer.size();
    _pointer += '/';
    _pointer += PointerToken(name);
    Codec<T>::Read(value, out, *this);
    _pointer.resize(length);
}

template <class T>
void Reader::ReadElement(const Value& value, std::size_t index, T& out) {
    const std::size_t length = _pointer.size();
    _pointer += '/';
    _pointer += std::to_string(index);
    Codec<T>::Read(value, out, *this);
    _pointer.resize(length);
}

// ---- Codecs of the built-in kinds ----

template <>
struct Codec<bool> {
    static Value Write(bool value) { return value; }
    static void Read(const Value& value, bool& out, Reader& reader) {
        if (!value.is_boolean()) reader.FailType("true or false", value);
        out = value.get<bool>();
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> {
    static Value Write(T value) { return value; }
    static void Read(const Value& value, T& out, Reader& reader) {
        if (!value.is_number_integer()) reader.FailType("an integer", value);
        bool fits;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else {
            const std::int64_t v = value.get<std::int64_t>();
            fits = std::in_range<T>(v);
        }
        if (!fits) reader.Fail("integer " + value.dump() + " is out of range");
        out = value.get<T>();
    }
};

// Floats are written with the fewest digits that read back as the same float (0.1f -> 0.1).
Value WriteFloat(float value);

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> {
    static Value Write(T value) {
        if (!std::isfinite(value)) return nullptr;  // JSON has no infinity or NaN
        if constexpr (std::is_same_v<T, float>) return WriteFloat(value);
        return value;
    }
    static void Read(const Value& value, T& out, Reader& reader) {
        if (!value.is_number()) reader.FailType("a number", value);
        const double v = value.get<double>();
        if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            reader.Fail("number " + value.dump() + " is out of range");
        out = static_cast<T>(v);
    }
};

template <class T>
requires std::is_enum_v<T>
struct Codec<T> {
    using Underlying = std::underlying_type_t<T>;
    static Value Write(T value) { return static_cast<Underlying>(value); }
    static void Read(const Value& value, T& out, Reader& reader) {
        Underlying raw{};
        Codec<Underlying>::Read(value, raw, reader);
        out = static_cast<T>(raw);
    }
};

template <>
struct Codec<std::string> {
    static Value Write(const std::string& value) { return value; }
    static void Read(const Value& value, std::string& out, Reader& reader) {
        if (!value.is_string()) reader.FailType("a string", value);
        out = value.get<std::string>();
    }
};

template <>
struct Codec<Value> {
    static Value Write(const Value& value) { return value; }
    static void Read(const Value& value, Value& out, Reader&) { out = value; }
};

// A member that must be in the document; it reads and writes as its T.
template <class T>
struct Required {
    T Held{};

    T& operator*() { return Held; }
    const T& operator*() const { return Held; }
    T* operator->() { return &Held; }
    const T* operator->() const { return &Held; }
};

// A string that may not be empty: a name, a path.
struct NonEmptyString {
    std::string Text;
};

template <class T>
struct Codec<Required<T>> {
    static Value Write(const Required<T>& value) { return Codec<T>::Write(value.Held); }
    static void Read(const Value& value, Required<T>& out, Reader& reader) {
        Codec<T>::Read(value, out.Held, reader);
    }
};

template <>
struct Codec<NonEmptyString> {
    static Value Write(const NonEmptyString& value) { return value.Text; }
    static void Read(const Value& value, NonEmptyString& out, Reader& reader) {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            reader.FailType("a non-empty string", value);
        out.Text = value.get<std::string>();
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static Value Write(const std::optional<T>& value) { return value ? Codec<T>::Write(*value) : Value(); }
    static void Read(const Value& value, std::optional<T>& out, Reader& reader) {
        if (value.is_null()) {
            out.reset();
            return;
        }
        T read = out.value_or(T{});
        Codec<T>::Read(value, read, reader);
        out = std::move(read);
    }
};

template <class T>
struct IsRequired : std::false_type {};
template <class T>
struct IsRequired<Required<T>> : std::true_type {};

template <class T>
struct Codec<std::vector<T>> {
    static Value Write(const std::vector<T>& values) {
        Value array = Value::array();
        for (const T& value : values) array.push_back(Codec<T>::Write(value));
        return array;
    }
    static void Read(const Value& value, std::vector<T>& out, Reader& reader) {
        if (!value.is_array()) reader.FailType("an array", value);
        std::vector<T> result(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) reader.ReadElement(value[i], i, result[i]);
        out = std::move(result);
    }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static Value Write(const std::array<T, N>& values) {
        Value array = Value::array();
        for (const T& value : values) array.push_back(Codec<T>::Write(value));
        return array;
    }
    static void Read(const Value& value, std::array<T, N>& out, Reader& reader) {
        if (!value.is_array()) reader.FailType("an array", value);
        if (value.size() != N)
            reader.Fail("expected " + std::to_string(N) + " elements, got " + std::to_string(value.size()));
        std::array<T, N> result = out;
        for (std::size_t i = 0; i < N; ++i) reader.ReadElement(value[i], i, result[i]);
        out = result;
    }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static Value Write(const std::map<std::string, T>& values) {
        Value object = Value::object();
        for (const auto& [key, value] : values) object[key] = Codec<T>::Write(value);
        return object;
    }
    static void Read(const Value& value, std::map<std::string, T>& out, Reader& reader) {
        if (!value.is_object()) reader.FailType("an object", value);
        std::map<std::string, T> result;
        for (auto it = value.begin(); it != value.end(); ++it)
            reader.ReadMember(it.value(), it.key(), result[it.key()]);
        out = std::move(result);
    }
};

// Names of a record's members, for the unknown-member check.
template <Record T>
bool HasField(const T& record, std::string_view name) {
    bool found = false;
    EngineJsonFields(record, [&](const char* field, const auto&) { found = found || name == field; });
    return found;
}

template <Record T>
struct Codec<T> {
    static Value Write(const T& record) {
        Value object = Value::object();
        EngineJsonFields(record, [&](const char* name, const auto& field) {
            object[name] = Codec<std::remove_cvref_t<decltype(field)>>::Write(field);
        });
        return object;
    }
    static void Read(const Value& value, T& out, Reader& reader) {
        if (!value.is_object()) reader.FailType("an object", value);
        EngineJsonFields(out, [&](const char* name, auto& field) {
            auto member = value.find(name);
            if (member != value.end())
                reader.ReadMember(*member, name, field);
            else if constexpr (IsRequired<std::remove_cvref_t<decltype(field)>>::value)
                reader.FailMember(name, "missing");
        });
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!HasField(out, it.key())) reader.Warn("unknown member \"" + it.key() + "\" ignored");
        }
    }
};

}  // namespace Engine::Json

// ---- The record macro ----
// Up to 256 members. The expansion defines, beside the type, a function template that ADL finds:
//   EngineJsonFields(record, visit)  calls visit("Member", record.Member) for each member in order.

#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP
#define ENGINE_JSON_VISIT_FIELD(member) engineJsonVisit(#member, engineJsonRecord.member);

#define ENGINE_JSON_RECORD(Type, ...)                                             \
    template <class EngineJsonSelf, class EngineJsonVisitor>                      \
    requires std::same_as<std::remove_const_t<EngineJsonSelf>, Type>              \
    [[maybe_unused]] void EngineJsonFields(EngineJsonSelf& engineJsonRecord,      \
                                           EngineJsonVisitor&& engineJsonVisit) { \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                \
    }
