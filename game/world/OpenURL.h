#pragma once
// The link opener: a web address opens in the system's browser and is requested in the
// background, so the log says whether it answered ("Successfully opened URL: <address>" or
// "Error opening URL: <reason>"). Only http and https addresses are opened or requested; anything
// else (a file: address, a path, a command) is refused and logged. The request never holds up a
// frame: it is asked once a frame whether it has finished, and gives up after a few seconds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/WebLinks.h"

namespace orvanta {

class OpenURL : public engine::Component {
public:
    // False (logged) when the address is refused or the browser could not be asked; the request
    // is made whenever the address is a web address.
    bool Open(const std::string& url);
    // Requests still running.
    size_t pendingRequests() const { return requests_.size(); }

    void Update() override;

private:
    std::vector<std::unique_ptr<engine::WebRequest>> requests_;
};

}  // namespace orvanta
