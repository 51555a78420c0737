/*
 * Turns type identities into readable names through the C++ ABI demangler, in full, dotted or
 * short form; the dotted form is cached, the others are computed on each call.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Injection {

std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the holder must release it with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status != 0 || !demangled) return type.name();
    return demangled.get();
}

// The returned reference stays valid, since nothing is erased and a rehash does not move map
// nodes.
const std::string& DottedTypeName(std::type_index type) {
    static std::unordered_map<std::type_index, std::string> cache;
    auto found = cache.find(type);
    if (found != cache.end()) return found->second;
    std::string name = TypeName(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return cache.emplace(type, std::move(dotted)).first->second;
}

std::string ShortTypeName(std::type_index type) {
    const std::string name = TypeName(type);
    // The last "::" outside template arguments starts the class name.
    int depth = 0;
    // For a::B<c::D> the depth is 1 at the inner "::", so start stays 3 and the result is B<c::D>.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

}  // namespace Injection
