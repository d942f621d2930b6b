#pragma once

#include "engine/core/TypeInfo.h"

#include <string_view>

namespace app {

// Every object's transform and its own settings, read and written by scripts like a
// component's fields: `expect field CAR Transform position ~= [0,0,5] 0.01`,
// `set Panel GameObject activeSelf false`. The instance these fields take is the
// GameObject itself.
//   Transform: position, localPosition, eulerAngles, localEulerAngles (degrees), localScale,
//              lossyScale and forward (read-only)
//   GameObject: name (read-only), tag, layer, activeSelf (writing it activates or
//               deactivates), activeInHierarchy (read-only)
class ObjectFields {
public:
    // The pseudo type named `name` ("Transform", "GameObject"), or null.
    static const engine::TypeInfo* Find(std::string_view name);
};

} // namespace app
