/*
 * Reads settings out of a JSON object one key at a time, checking type and range before a value
 * reaches the caller's variable. Text, Number, Flag and List first ask Good(), then look their key
 * up through Find and hand any complaint to Fail, which writes into the caller's error string.
 * Several readers given the same string therefore stop together, and a string that is already
 * filled makes these reads do nothing. A failed read leaves its output as it was.
 */
#include "engine/core/JsonFields.h"

#include "engine/core/JsonText.h"

#include <cfloat>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
const Json EmptyList = Json::array();

std::string Got(const Json& v) {
    return KindOf(v);
}

std::string Shown(float v) {
    std::ostringstream text;
    // Stream formatting drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give
    // "0.500000".
    text << v;
    return text.str();
}

// "a number from 0 to 1", "a number of 0 or more", "a finite number".
std::string Range(float min, float max) {
    // A bound at or beyond FLT_MAX counts as no limit: 0 and FLT_MAX give "a number of 0 or more".
    const bool low = min > -FLT_MAX;
    const bool high = max < FLT_MAX;
    if (low && high)
        return "a number from " + Shown(min) + " to " + Shown(max);
    if (low)
        return "a number of " + Shown(min) + " or more";
    if (high)
        return "a number of " + Shown(max) + " or less";
    return "a finite number";
}
} // namespace

// Only references to json and error are kept, so both must outlive this reader.
JsonFields::JsonFields(const Json& json, std::string where, std::string& error)
    : json_(json), where_(std::move(where)), error_(error) {}

bool JsonFields::Fail(const std::string& message) {
    if (error_.empty())
        error_ = where_ + ": " + message;
    return false;
}

bool JsonFields::Only(std::initializer_list<std::string_view> keys) {
    if (!Good())
        return false;
    if (!json_.is_object())
        return Fail("must be a JSON object, got " + Got(json_));
    for (const auto& [key, value] : json_.items()) {
        bool known = false;
        for (auto k : keys)
            known = known || key == k;
        if (!known) {
            std::string list;
            for (auto k : keys)
                list += (list.empty() ? "" : ", ") + std::string(k);
            return Fail("unknown key " + QuoteText(key) + " (it takes " + list + ")");
        }
    }
    return true;
}

const Json* JsonFields::Find(std::string_view key) const {
    if (!json_.is_object())
        return nullptr;
    auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

bool JsonFields::Text(std::string_view key, std::string& out, bool required) {
    if (!Good())
        return false;
    const Json* v = Find(key);
    if (!v)
        return !required || Fail("needs a \"" + std::string(key) + "\"");
    if (!v->is_string() || v->get_ref<const std::string&>().empty())
        return Fail("\"" + std::string(key) + "\" must be a non-empty text, got " + Got(*v));
    out = v->get<std::string>();
    return true;
}

bool JsonFields::Number(std::string_view key, float& out, float min, float max, bool required) {
    if (!Good())
        return false;
    const Json* v = Find(key);
    if (!v)
        return !required || Fail("needs a \"" + std::string(key) + "\"");
    const double wide = v->is_number() ? v->get<double>() : 0.0;
    // Compared as double, because 1e39 would already have overflowed as a float; isfinite is
    // needed since NaN would pass both range comparisons.
    if (!v->is_number() || !std::isfinite(wide) || wide < static_cast<double>(min) ||
        wide > static_cast<double>(max))
        return Fail("\"" + std::string(key) + "\" must be " + Range(min, max) + ", got " + Got(*v));
    out = static_cast<float>(wide);
    return true;
}

bool JsonFields::Flag(std::string_view key, bool& out) {
    if (!Good())
        return false;
    const Json* v = Find(key);
    if (!v)
        return true;
    if (!v->is_boolean())
        return Fail("\"" + std::string(key) + "\" must be true or false, got " + Got(*v));
    out = v->get<bool>();
    return true;
}

const Json* JsonFields::List(std::string_view key) {
    if (!Good())
        return nullptr;
    const Json* v = Find(key);
    // An absent key yields the shared empty list, so null is left to mean failure.
    if (!v)
        return &EmptyList;
    if (!v->is_array()) {
        Fail("\"" + std::string(key) + "\" must be a list, got " + Got(*v));
        return nullptr;
    }
    return v;
}

} // namespace engine
