// The "kx_http" module: HTTP(S) through curl's multi interface, on the caller's thread.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/assets/packages/HttpClient.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

class CurlHttpClient;

// One request, owned by whoever holds the object. Its address is stored inside the curl handle, so
// it must stay where it was built. Destroying it early cancels the request without calling the
// callback.
class CurlTransfer : public Platform::IHttpTransfer {
public:
    CurlTransfer(CURLM* multi, const Platform::HttpTransferOptions& options, Platform::IHttpClient::Done done)
        : _multi(multi), _maxBytes(options.maxBytes), _done(std::move(done)) {
        _easy = curl_easy_init();
        // Without a handle nothing is registered with curl. Started then returns false, and Start
        // drops the object before Progress could use the null handle.
        if (!_easy) return;
        curl_easy_setopt(_easy, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 0L);
        // A status of 400 or above ends as a curl error, so the body of an error page is not
        // delivered as the content.
        curl_easy_setopt(_easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
        // This limit works from the size the server announces. A response without one, or with a
        // wrong one, is held to the same limit by OnWrite.
        curl_easy_setopt(_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBytes));
        if (options.noProxy) curl_easy_setopt(_easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
        curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite);
        curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
        // DriveAll reads this pointer back to get from a finished curl handle to its transfer.
        curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
        curl_multi_add_handle(_multi, _easy);
    }
    ~CurlTransfer() override {
        if (_easy) {
            // curl requires a handle to leave the multi handle before it is cleaned up.
            curl_multi_remove_handle(_multi, _easy);
            curl_easy_cleanup(_easy);
        }
    }
    bool Started() const { return _easy != nullptr; }

    float Progress() const override {
        curl_off_t total = 0;
        curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // curl reports -1 when the length is unknown, which counts as no progress. Otherwise 50 of
        // 200 bytes give 0.25, and the cap of 0.99 keeps a full buffer from looking finished
        // before the transfer has ended.
        if (total <= 0) return 0.0f;
        return std::min(0.99f, static_cast<float>(static_cast<double>(_received.size()) / static_cast<double>(total)));
    }

    void Finished(CURLcode code) {
        std::string error;
        // Tested first because a stop from OnWrite reaches here as a plain write error, which
        // would hide the real reason.
        if (_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error = "the response is larger than " + std::to_string(_maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            error = _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(code));
        }
        // The callback may destroy this transfer: touch nothing of it afterwards.
        Platform::IHttpClient::Done done = std::move(_done);
        std::vector<uint8_t> bytes = std::move(_received);
        if (done) done(error.empty() ? std::move(bytes) : std::vector<uint8_t>{}, std::move(error));
    }

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<CurlTransfer*>(self);
        size_t n = size * count;
        // Returning fewer bytes than were offered makes curl abort the transfer. With a limit of
        // 100 and 90 bytes held, a chunk of 20 is refused whole; a response of exactly 100 bytes
        // passes.
        if (t->_received.size() + n > t->_maxBytes) {
            t->_tooLarge = true;
            return 0;
        }
        t->_received.insert(t->_received.end(), data, data + n);
        return n;
    }

    CURLM* _multi;
    CURL* _easy = nullptr;
    uint64_t _maxBytes;
    Platform::IHttpClient::Done _done;
    std::vector<uint8_t> _received;
    bool _tooLarge = false;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

class CurlHttpClient : public Platform::IHttpClient {
public:
    CurlHttpClient() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
    }

    // The outputs are written only when both parts were read, so a failed call leaves them
    // unchanged. With no flags set, curl refuses an address without a scheme. Both strings are
    // allocated by curl and must go back through curl_free, which accepts null.
    bool ParseAddress(const std::string& url, std::string& scheme, std::string& host) override {
        CURLU* u = curl_url();
        if (!u) return false;
        CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
        char* s = nullptr;
        char* h = nullptr;
        if (rc == CURLUE_OK) rc = curl_url_get(u, CURLUPART_SCHEME, &s, 0);
        if (rc == CURLUE_OK) rc = curl_url_get(u, CURLUPART_HOST, &h, 0);
        if (rc == CURLUE_OK) {
            scheme = Lower(s);
            host = h;
        }
        curl_free(s);
        curl_free(h);
        curl_url_cleanup(u);
        return rc == CURLUE_OK;
    }

    // Only registers the request; the data moves during later DriveAll calls. When this returns
    // null, the callback has been consumed but is not called, so the caller has to act on the
    // error text.
    std::unique_ptr<Platform::IHttpTransfer> Start(const Platform::HttpTransferOptions& options, Done done, std::string& error) override {
        if (!_multi) {
            error = "curl could not be started";
            return nullptr;
        }
        auto transfer = std::make_unique<CurlTransfer>(_multi, options, std::move(done));
        if (!transfer->Started()) {
            error = "curl could not start a transfer";
            return nullptr;
        }
        return transfer;
    }

    void DriveAll() override {
        if (!_multi) return;
        int running = 0;
        // Does the work that is possible now and returns without waiting, so it must be called
        // repeatedly until the transfers end.
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CurlTransfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The callback may destroy the transfer and with it the handle this message refers to.
            // The result is therefore passed by value, and msg is not read again before the next
            // one is fetched.
            if (t) t->Finished(msg->data.result);
        }
    }

private:
    CURLM* _multi = nullptr;
};

} // namespace

extern "C" Platform::IHttpClient* kx_http_client() {
    // Lives until the process ends, like the module.
    static CurlHttpClient* client = new CurlHttpClient();
    return client;
}
