#pragma once

#include "engine/core/ReportSource.h"
#include "engine/core/System.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Logger;

// The system services a game asks of the device: opening links, network reachability, the
// application's identifier and quitting. Headless runs only list what was asked, so a
// scenario can check it; nothing here touches the network.
class Platform : public System, public ReportSource {
public:
    struct Settings {
        std::string applicationId = "com.ironshift.game"; // the running application's identifier
        bool networkReachable = false;                    // what IsNetworkReachable answers
        // Hands an accepted link to the desktop (windowed runs); empty: links are only listed.
        std::function<void(const std::string& url)> launcher;
    };

    // `log` receives refused links; may be null.
    explicit Platform(Logger* log);
    Platform(Logger* log, Settings settings);

    // Accepts http and https links only. An accepted link is listed, in order, and given to
    // the launcher when there is one; anything else is refused with a logged error.
    bool OpenUrl(const std::string& url);
    // Every accepted link, oldest first.
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    // True for "http://" or "https://" (any letter case) followed by a host.
    static bool IsWebLink(std::string_view url);

    bool IsNetworkReachable() const { return settings_.networkReachable; }
    void SetNetworkReachable(bool reachable) { settings_.networkReachable = reachable; }
    const std::string& ApplicationId() const { return settings_.applicationId; }

    // Asks the application to end; the main loop stops after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // "openedLinks": the accepted links in order; "quitRequested".
    void AddToReport(nlohmann::json& report) const override;

private:
    Logger* log_;
    Settings settings_;
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
};

} // namespace engine
