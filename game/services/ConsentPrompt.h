#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

class ServicesConfig;

// Asks for the player's consent to personalised ads and starts the ad service with the
// answer. The prompt panel is the first child of this component's object. An acceptance is
// kept under "ConsentAccepted"; a refusal is asked again at the next launch, not at every
// visit of the scene that holds the prompt.
class ConsentPrompt : public engine::Component {
public:
    static constexpr const char* TypeName = "ConsentPrompt";
    static void Describe(engine::TypeBuilder<ConsentPrompt>& type);

    // Answered earlier in this run: hides the panel. Consent given before: hides the panel
    // and starts the service; else shows the panel.
    void Start() override;

    // The accepting button: stores 1, starts the service with consent, hides the panel.
    void Accept();
    // The refusing button: stores 0, starts the service without consent, hides the panel.
    void Refuse();
    // The privacy button: opens the publisher's developer page (the configured developerPage).
    void OpenPrivacy();
    // The terms button: opens the configured termsAndConditions link.
    void OpenTerms();

private:
    engine::GameObject& Panel() const;
    void Answer(bool accepted);
    void Open(std::string ServicesConfig::*link, const char* what);
};
