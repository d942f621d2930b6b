#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A path into a reflected field's JSON value: `Levels[0].coins`, `position.y`. The first
// name is the field; later steps pick record members, array elements, or the x/y/z/w and
// r/g/b/a elements of vectors and colours.
class FieldPath {
public:
    struct Step {
        std::string key; // member name; empty for an index
        int index = -1;  // element index when `key` is empty
    };

    // False with `error` when `text` is not a path.
    static bool Parse(std::string_view text, FieldPath& out, std::string& error);

    const std::string& Field() const { return field_; }
    const std::vector<Step>& Steps() const { return steps_; }
    const std::string& Text() const { return text_; }

    // The element the steps name inside `value` (the field's whole value), or null with
    // `error` saying which step found nothing.
    const nlohmann::json* Find(const nlohmann::json& value, std::string& error) const;
    nlohmann::json* Find(nlohmann::json& value, std::string& error) const;

private:
    std::string field_;
    std::vector<Step> steps_;
    std::string text_;
};

} // namespace app
