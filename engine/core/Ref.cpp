/*
 * Turns the names that typeid yields into readable C++ names, for the error thrown on an absent
 * reference and for ReadableTypeName.
 */
#include "engine/core/Ref.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}
} // namespace

void ThrowMissingReference(const char* typeName) {
    throw MissingReferenceError("a reference to " + Demangle(typeName) +
                                " is missing (never set or destroyed)");
}

std::string ReadableTypeName(const std::type_info& type) {
    return Demangle(type.name());
}

} // namespace engine
