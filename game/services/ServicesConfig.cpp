/*
 * Turns a JSON text of settings into a ServicesConfig, or into null and a message about the first
 * problem met. Load reads the file and passes its text to Parse, which checks the syntax, the
 * root, unknown keys and then each expected field. ApplyServicesConfig takes the finished object,
 * copies the leaderboard id to the GameManager and hands ownership to the world.
 */
#include "game/services/ServicesConfig.h"

#include "engine/core/JsonText.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/scene/JsonFile.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

struct Entry {
    const char* key;
    std::string ServicesConfig::*member;
    bool link;
};

// A row makes its key both accepted and required. Row order decides which missing or bad field is
// reported first.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"leaderBoardID", &ServicesConfig::leaderBoardID, false},
        {"developerPage", &ServicesConfig::developerPage, true},
        {"storeAppDetails", &ServicesConfig::storeAppDetails, true},
        {"privacyPolicy", &ServicesConfig::privacyPolicy, true},
        {"termsAndConditions", &ServicesConfig::termsAndConditions, true},
    };
    return entries;
}

std::string Shown(const Json& v) {
    return engine::JsonPreview(v);
}

} // namespace

std::unique_ptr<ServicesConfig> ServicesConfig::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!engine::ReadTextFile(file, text, error)) {
        const std::string reason = error.substr(std::min(error.size(), file.string().size() + 2));
        error = file.string() + ": cannot be read" +
                (reason == "cannot open the file" ? "" : " (" + reason + ")");
        return nullptr;
    }
    return Parse(text, file.string(), error);
}

std::unique_ptr<ServicesConfig> ServicesConfig::Parse(const std::string& text, const std::string& source,
                                                      std::string& error) {
    Json root;
    // With source "a.json", the message "a.json:3:7: bad JSON: why" has `bad` at 10, so 3
    // characters from index 7 give "3:7" and "why" starts 12 after `bad`.
    if (!engine::ParseJsonText(text, source, root, error)) {
        // "<file>:<line>:<column>: bad JSON: <why>" -> "<file>: not valid JSON at <line>:<column>: <why>"
        if (auto bad = error.find(": bad JSON: "); bad != std::string::npos && bad > source.size())
            error = source + ": not valid JSON at " +
                    error.substr(source.size() + 1, bad - source.size() - 1) + ": " + error.substr(bad + 12);
        return nullptr;
    }
    if (!root.is_object()) {
        error = source + ": expected an object of settings, got " + std::string(root.type_name());
        return nullptr;
    }
    // Done before the search for missing fields, so a misspelt key is named as unknown instead of
    // its proper spelling being called missing.
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (const auto& entry : Entries())
            known = known || key == entry.key;
        if (!known) {
            error = source + ": unknown field " + Shown(Json(key));
            return nullptr;
        }
    }
    auto config = std::make_unique<ServicesConfig>();
    for (const auto& entry : Entries()) {
        auto found = root.find(entry.key);
        if (found == root.end()) {
            error = source + ": missing field \"" + entry.key + "\"";
            return nullptr;
        }
        if (!found->is_string()) {
            error = source + ": field \"" + entry.key + "\": expected a text, got " + found->type_name() +
                    " " + Shown(*found);
            return nullptr;
        }
        std::string value = found->get<std::string>();
        if (entry.link && !engine::Platform::IsWebLink(value)) {
            error =
                source + ": field \"" + entry.key + "\": " + Shown(*found) + " is not an http or https link";
            return nullptr;
        }
        (*config).*entry.member = std::move(value);
    }
    return config;
}

ServicesConfig& ApplyServicesConfig(engine::World& world, std::unique_ptr<ServicesConfig> config) {
    // Read before the move gives `config` away. It must not be null, so a caller has to check the
    // result of Load first.
    GameManager::Instance()->leaderBoardID = config->leaderBoardID;
    return world.AddSystem(std::move(config));
}
