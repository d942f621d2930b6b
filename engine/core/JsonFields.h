#pragma once

#include "engine/core/TypeInfo.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Checked reads of one JSON object of a content file (an asset entry, a part of one), each
// problem a message "<where>: "<key>" must be ..., got <kind and value>". The first problem
// is kept in `error` and every later read is skipped, so a reader can read on and test once.
class JsonFields {
public:
    // `where` names the object in messages ("animation clip 'Walk', track 'Arm'").
    JsonFields(const Json& json, std::string where, std::string& error);

    // True while no read has failed.
    bool Good() const { return error_.empty(); }
    const std::string& Where() const { return where_; }
    // The object itself must be a JSON object holding only `keys`.
    bool Only(std::initializer_list<std::string_view> keys);
    // The value under `key`, or null when absent.
    const Json* Find(std::string_view key) const;

    // A non-empty text; absent is an error only when `required`.
    bool Text(std::string_view key, std::string& out, bool required = false);
    // A finite number from `min` to `max`; absent leaves `out`.
    bool Number(std::string_view key, float& out, float min, float max, bool required = false);
    bool Flag(std::string_view key, bool& out);
    // A list; absent gives an empty one. Null (with the error set) when it is not a list.
    const Json* List(std::string_view key);

    // Records a problem of this object: "<where>: <message>". Always false.
    bool Fail(const std::string& message);

private:
    const Json& json_;
    std::string where_;
    std::string& error_;
};

} // namespace engine
