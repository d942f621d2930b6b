#pragma once

#include "engine/core/System.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class World;
}

// The configured service settings (content/config/services.json): the leaderboard id and
// the links the game opens. Kept by the World as a system so scene components find it.
class ServicesConfig : public engine::System {
public:
    static constexpr const char* DefaultFile = "content/config/services.json"; // from the repo root

    std::string leaderBoardID;   // "leaderBoardID": leaderboard the stored score goes to
    std::string developerPage;   // "developerPage": the publisher's page on the store
    std::string storeAppDetails; // "storeAppDetails": store app-details address; the application id follows
    std::string privacyPolicy;   // "privacyPolicy": the privacy-policy document
    std::string termsAndConditions; // "termsAndConditions": the consent prompt's terms link

    // Null with `error` naming the file, the field and what is wrong. Every field is
    // required, links must be http or https, and unknown fields are refused.
    static std::unique_ptr<ServicesConfig> Load(const std::filesystem::path& file, std::string& error);
    // As Load, from `text`; `source` names it in messages.
    static std::unique_ptr<ServicesConfig> Parse(const std::string& text, const std::string& source,
                                                 std::string& error);
};

// At start-up: the session state's leaderBoardID takes the configured id, and `world` keeps
// the configuration for the components that open its links.
ServicesConfig& ApplyServicesConfig(engine::World& world, std::unique_ptr<ServicesConfig> config);
