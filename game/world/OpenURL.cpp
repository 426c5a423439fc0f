/*
 * Open checks an address, shows it in the browser and starts a background request, which Update
 * polls and logs.
 */
#include "game/world/OpenURL.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace orvanta {

bool OpenURL::Open(const std::string& url) {
    if (!engine::WebLinks::IsWebAddress(url)) {
        engine::Log::Error("Error opening URL: '" + url + "' refused: only http and https addresses are opened");
        return false;
    }
    const auto opened = engine::WebLinks::OpenInBrowser(url);
    if (!opened) engine::Log::Error("Error opening URL: " + url + " could not be shown in the browser: " + opened.error());
    // Queued even when the browser failed; the return value reflects the browser alone.
    requests_.push_back(std::make_unique<engine::WebRequest>(url));
    return opened.ok();
}

void OpenURL::Update() {
    // Returning true erases a finished request, so its outcome is logged once; one still running
    // is kept.
    std::erase_if(requests_, [](const std::unique_ptr<engine::WebRequest>& request) {
        const auto outcome = request->Poll();
        if (!outcome) return false;
        if (*outcome) engine::Log::Info("Successfully opened URL: " + request->url());
        else engine::Log::Error("Error opening URL: " + request->url() + ": " + outcome->error());
        return true;
    });
}

}  // namespace orvanta
