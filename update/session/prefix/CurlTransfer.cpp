// Linux only: the download of one address over libcurl.
#include "update/session/prefix/CurlTransfer.h"

#include <new>
#include <utility>

#include "update/session/HttpStatus.h"
#include "update/session/ProxyChoice.h"

namespace windows::internet::prefix {

namespace {

constexpr const char* AGENT = "Microsoft Internet Browser";
constexpr const char* FETCHED_PROTOCOLS = "http,https";
constexpr long MOST_REDIRECTS = 10;
// Only an upper bound of one wait: curl_multi_poll returns earlier for network
// activity, for curl's own timers and for interrupt().
constexpr int LONGEST_WAIT_MS = 1000;

// Copies one part of a parsed address and frees curl's copy; a part curl cannot give comes back as
// "".
std::string urlPart(CURLU* parsed, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(parsed, part, &text, 0) != CURLUE_OK) return "";
    std::string copy(text);
    curl_free(text);
    return copy;
}

// The proxy the settings name for url; "" (direct) also when url cannot be
// parsed, which curl then reports itself.
std::string proxyForUrl(const std::string& url, const ProxySettings& settings) {
    if (!settings.enabled) return "";
    // UrlOwner frees the handle on every return; a null handle means curl could not allocate one,
    // and the fetch then goes direct.
    UrlOwner parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME) != CURLUE_OK)
        return "";
    return proxyFor(settings, urlPart(parsed.get(), CURLUPART_SCHEME), urlPart(parsed.get(), CURLUPART_HOST));
}

}  // namespace

CurlTransfer::CurlTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit,
                           BodySink& sink)
    : _sink(sink), _easy(curl_easy_init()), _multi(curl_multi_init()) {
    // A missing handle is an allocation failure, which _fetch reports as a lack of memory.
    if (!_easy || !_multi) throw std::bad_alloc();
    _configure(url, settings, bodyLimit);
}

void CurlTransfer::_configure(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit) {
    CURL* easy = _easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, AGENT);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, FETCHED_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, FETCHED_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MOST_REDIRECTS);
    // An error page is no body: the transfer ends at its status line.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Timeouts and name resolution must not use signals in a process with other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A transfer cancelled while a name is still being resolved leaves the
    // resolver's thread behind instead of waiting for it.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    // With the next option, aborts a transfer that averages under 1 byte a second over
    // stallTimeoutSeconds.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings.stallTimeoutSeconds);
    // Lets curl refuse a declared length above the limit; accept still checks the bytes that
    // actually arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit));
    // An empty proxy is a direct fetch, whatever the process environment says.
    const std::string proxy = proxyForUrl(url, settings.proxy);
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    // onBody gets this pointer back; the object cannot be copied, so the pointer stays valid for
    // the handle's life.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<CurlTransfer*>(context);
    const std::size_t bytes = size * count;
    // Returning fewer bytes than given makes curl stop with a write error; run then reports the
    // interrupt rather than that error.
    if (transfer->_interrupted.load()) return 0;
    try {
        // Asked once, at the first piece, when the answer's headers have arrived.
        if (!std::exchange(transfer->_announced, true)) transfer->_announceLength();
        if (transfer->_sink.accept(data, bytes)) return bytes;
        // Remembered so _finish can tell the sink's refusal from other write errors and report
        // TOO_LARGE.
        transfer->_refused = true;
    } catch (...) {
        // An exception may not cross curl's C frames, so it is kept here and rethrown by run after
        // the handle is removed.
        transfer->_sinkFailure = std::current_exception();
    }
    return 0;
}

void CurlTransfer::_announceLength() {
    // curl gives -1 when the answer declares no length; nothing is then announced and the body
    // grows into the limit's buffer.
    curl_off_t declared = -1;
    if (curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK && declared >= 0)
        _sink.announce(static_cast<std::size_t>(declared));
}

void CurlTransfer::interrupt() {
    _interrupted.store(true);
    // curl_multi_wakeup may be called from another thread and makes a blocked curl_multi_poll
    // return at once.
    curl_multi_wakeup(_multi.get());
}

TransferEnd CurlTransfer::run() {
    if (curl_multi_add_handle(_multi.get(), _easy.get()) != CURLM_OK) throw std::bad_alloc();
    int running = 1;
    CURLMcode status = CURLM_OK;
    while (status == CURLM_OK && !_interrupted.load()) {
        status = curl_multi_perform(_multi.get(), &running);
        if (status != CURLM_OK || running == 0 || _interrupted.load()) break;
        status = curl_multi_poll(_multi.get(), nullptr, 0, LONGEST_WAIT_MS, nullptr);
    }
    CURLcode code = CURLE_OK;
    int queued = 0;
    // The CURLMSG_DONE message carries the transfer's result; code stays CURLE_OK if none was
    // queued.
    while (CURLMsg* message = curl_multi_info_read(_multi.get(), &queued))
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    curl_multi_remove_handle(_multi.get(), _easy.get());
    // A sink's exception wins over every other end, then an interrupt, then a failure of the multi
    // interface itself.
    if (_sinkFailure) std::rethrow_exception(_sinkFailure);
    if (_interrupted.load()) return TransferEnd::INTERRUPTED;
    if (status != CURLM_OK) {
        _failure = curl_multi_strerror(status);
        return TransferEnd::FAILED;
    }
    return _finish(code);
}

TransferEnd CurlTransfer::_finish(CURLcode code) {
    if (code == CURLE_OK) return TransferEnd::COMPLETE;
    if (_refused || code == CURLE_FILESIZE_EXCEEDED) return TransferEnd::TOO_LARGE;
    long status = 0;
    // FAILONERROR ends a 4xx or 5xx answer as CURLE_HTTP_RETURNED_ERROR; a 404 becomes "The server
    // answered with the error status 404."
    if (code == CURLE_HTTP_RETURNED_ERROR &&
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && isErrorStatus(status)) {
        _failure = errorStatusText(status);
        return TransferEnd::FAILED;
    }
    // The buffer starts zeroed, so when curl wrote no detail the generic text of the code is used.
    _failure = _errorBuffer[0] != '\0' ? _errorBuffer : curl_easy_strerror(code);
    return TransferEnd::FAILED;
}

}  // namespace windows::internet::prefix

namespace windows::internet {

std::unique_ptr<Transfer> makeTransfer(const std::string& url, const SessionSettings& settings, std::size_t bodyLimit,
                                       BodySink& sink) {
    return std::make_unique<prefix::CurlTransfer>(url, settings, bodyLimit, sink);
}

}  // namespace windows::internet
