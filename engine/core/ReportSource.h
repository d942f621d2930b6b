#pragma once

#include <nlohmann/json.hpp>

namespace engine {

// A system that has something to say in the scenario report (events, ad requests, what
// is playing). The runner asks every system of the World that is one.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    // Adds this source's sections to the report object.
    virtual void AddToReport(nlohmann::json& report) const = 0;
};

} // namespace engine
