#pragma once
// Web links: opening an address in the system's browser, and a plain GET request to it that runs
// beside the frame (never blocking it) and is asked once a frame whether it has finished.
// Only web addresses are accepted: "http://" or "https://" followed by a host. Anything else (a
// file: address, a bare path, a command line) is refused before anything is opened or sent.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

class WebLinks {
public:
    // "http://host..." or "https://host..." (scheme in any letter case), with no control
    // characters or spaces; the host is not empty.
    static bool IsWebAddress(std::string_view url);

    // Opens a web address in the system's browser; an error for an address that is not a web
    // address or that the system could not open. Replaceable (tests put a recorder here, so no
    // browser starts); the game's default asks SDL.
    static inline std::function<Result<void>(const std::string& url)> openInBrowser;
    static Result<void> OpenInBrowser(const std::string& url);

    // Connection and whole-request time limits of a request.
    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kRequestTimeoutMs = 5000;
};

// One GET request, running in the background from construction; Poll() once a frame. The request
// follows no redirects, speaks only http and https, and is abandoned when the object goes.
class WebRequest {
public:
    explicit WebRequest(const std::string& url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    // Nothing while the request runs; then its outcome: the HTTP status (below 400), or an error
    // saying why it failed (no connection, a timeout, an error status). Asked again after it has
    // finished, it gives the same outcome.
    std::optional<Result<long>> Poll();

private:
    struct Transfer;
    std::string url_;
    std::unique_ptr<Transfer> transfer_;
    std::optional<Result<long>> outcome_;
};

}  // namespace engine
