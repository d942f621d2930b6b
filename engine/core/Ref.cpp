#include "engine/core/Ref.h"

namespace engine {

void ThrowMissingReference(const char* typeName) {
    throw MissingReferenceError(std::string("a reference to ") + typeName + " is missing (never set or destroyed)");
}

} // namespace engine
