/*
 * Checks web addresses, hands them to the system's browser, and runs a GET request through
 * libcurl's multi interface without blocking the caller. IsWebAddress guards both uses. A
 * WebRequest sets its transfer up in the constructor, but the transfer advances only while Poll is
 * called. Between calls the object holds either a live Transfer or a stored outcome, and Poll
 * relies on this when it uses the transfer without a null check.
 */
#include "engine/platform/WebLinks.h"

#include <SDL.h>
#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace engine {
namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// libcurl's global setup has to come before the first handle; call_once keeps it to a single run
// even when requests start on several threads.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body of the answer is not needed: only whether the address answered.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

bool WebLinks::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // The cast stops bytes from 0x80 up from looking negative where char is signed, so UTF-8 text
    // passes.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    // A host, not straight away a path, a query or nothing.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

Result<void> WebLinks::OpenInBrowser(const std::string& url) {
    if (!IsWebAddress(url)) return Error{"'" + url + "' is not an http or https address"};
    if (openInBrowser) return openInBrowser(url);
    if (SDL_OpenURL(url.c_str()) != 0) return Error{std::string("the system could not open it: ") + SDL_GetError()};
    return {};
}

// Owns the libcurl handles and the buffer libcurl writes error text into, which must live as long
// as the easy handle. The easy handle is detached before it is freed and the multi handle goes
// last; the null checks allow for a setup that got only one of them.
struct WebRequest::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
};

WebRequest::WebRequest(const std::string& url) : url_(url) {
    if (!WebLinks::IsWebAddress(url)) {
        outcome_ = Error{"'" + url + "' is not an http or https address; nothing was requested"};
        return;
    }
    InitialiseCurlOnce();
    transfer_ = std::make_unique<Transfer>();
    transfer_->multi = curl_multi_init();
    transfer_->easy = curl_easy_init();
    if (!transfer_->multi || !transfer_->easy) {
        transfer_.reset();
        outcome_ = Error{"the web request could not be set up"};
        return;
    }
    CURL* e = transfer_->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is an outcome of its own: a 301 ends the request and, being below 400, counts as
    // success.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, WebLinks::kConnectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, WebLinks::kRequestTimeoutMs);
    // Keeps libcurl from using signals, which act on the whole process and not just this request.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer_->error);
    curl_multi_add_handle(transfer_->multi, e);
}

WebRequest::~WebRequest() = default;

std::optional<Result<long>> WebRequest::Poll() {
    if (outcome_) return outcome_;
    int running = 0;
    // Non-blocking: does what the sockets allow now and returns.
    curl_multi_perform(transfer_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(transfer_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode code = message->data.result;
        if (code != CURLE_OK) {
            // The buffer's specific text is preferred, with the generic one for an empty buffer.
            // It is copied because the buffer goes away with the transfer.
            const std::string detail = transfer_->error[0] ? transfer_->error : curl_easy_strerror(code);
            outcome_ = Error{detail};
        } else {
            long status = 0;
            curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 400) outcome_ = Error{"the server answered with status " + std::to_string(status)};
            else outcome_ = Result<long>(status);
        }
        // message belongs to the multi handle, so it must not be read after this.
        transfer_.reset();
        return outcome_;
    }
    return std::nullopt;
}

}  // namespace engine
