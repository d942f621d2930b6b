/*
 * Vets a link before anything is done with it, then records it and passes it to the launcher if
 * one is set. The recorded links and the quit flag are the state that the report later writes out.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Logger.h"

#include <cctype>

namespace engine {

namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

Platform::Platform(Logger* log) : Platform(log, Settings{}) {}

Platform::Platform(Logger* log, Settings settings) : log_(log), settings_(std::move(settings)) {}

bool Platform::IsWebLink(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size())
        return false;
    const char first = url[rest];
    if (first == '/' || first == '?' || first == '#')
        return false;
    // Whitespace and control characters have no place in a link and could split arguments.
    for (char c : url)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool Platform::OpenUrl(const std::string& url) {
    if (!IsWebLink(url)) {
        // Quoting the link as JSON escapes its control characters, so it stays on one log line,
        // and bytes that are not UTF-8 are replaced instead of throwing.
        if (log_ != nullptr)
            log_->Error("platform: refused to open " +
                        nlohmann::json(url).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                        ": only http and https links with a host are opened");
        return false;
    }
    // Listed before the launcher runs; the launcher returns nothing, so true means accepted, not
    // opened.
    opened_.push_back(url);
    if (settings_.launcher)
        settings_.launcher(url);
    return true;
}

void Platform::AddToReport(nlohmann::json& report) const {
    report["openedLinks"] = opened_;
    report["quitRequested"] = quitRequested_;
}

} // namespace engine
