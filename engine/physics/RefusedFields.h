#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Values a physics setter refused, kept so that a scene or template file that gave them is
// refused by name when it is read (the setter alone can only log, without the file).
class RefusedFields {
public:
    // Keeps "field "NAME": WHY"; a component refused over and over keeps only its first few.
    void Add(const std::string& field, const std::string& why) {
        if (texts_.size() < MaxKept)
            texts_.push_back("field \"" + field + "\": " + why);
    }
    // Appends every kept refusal to `problems` (a type check's list).
    void Report(std::vector<std::string>& problems) const {
        problems.insert(problems.end(), texts_.begin(), texts_.end());
    }

private:
    static constexpr std::size_t MaxKept = 8;
    std::vector<std::string> texts_;
};

} // namespace engine
