/*
 * Carries a download from address check to finished bytes, with an optional content hash deciding
 * whether the disk cache takes part. Begin picks a source (cache, local file or HTTP) and does no
 * reading itself; Poll then reads the file or drives the transfer until the request is finished.
 * File and HTTP bytes both pass through OnBytes, where size and hash are checked before anything
 * is cached or exposed. Failures after the start go through Fail, which drops partial results
 * first.
 */
#include "platform/assets/packages/Downloads.h"

#include <arpa/inet.h>

#include <map>
#include <mutex>

#include "platform/assets/packages/ContentHash.h"
#include "platform/assets/packages/HttpClient.h"
#include "platform/assets/packages/PackageNames.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/world/Runtime.h"

namespace Platform {

namespace {

double Now() { return Clock::Current()->RealSeconds(); }

// Changes ASCII letters only, so the result does not depend on the locale and the length stays the
// same.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsLoopbackHost(const std::string& host) {
    std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]" || h == "::1") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

// The file path of a "file://" address, without any query.
std::string FilePathOf(const std::string& url) {
    std::string rest = url.substr(7);
    if (StartsWith(rest, "localhost/")) rest = rest.substr(9);
    size_t q = rest.find('?');
    if (q != std::string::npos) rest = rest.substr(0, q);
    return rest;
}

struct AddressInfo {
    std::string scheme;
    std::string host;
};

bool ParseAddress(const std::string& url, AddressInfo& info, std::string* error) {
    std::string lower = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    if (StartsWith(lower, "file://")) {
        info.scheme = "file";
        return true;
    }
    std::string why;
    IHttpClient* client = IHttpClient::Get(why);
    if (!client) {
        if (error) *error = why;
        return false;
    }
    if (!client->ParseAddress(url, info.scheme, info.host)) {
        if (error) *error = "malformed address '" + url + "'";
        return false;
    }
    return true;
}

} // namespace

// ---- requests ----

DownloadRequest::~DownloadRequest() = default;

void DownloadRequest::StopTransfer() {
    // Destroying it inside its own callback is safe: Done touches nothing afterwards.
    _transfer.reset();
}

// `error` is taken by value, so the text outlives the transfer that is destroyed first. Bytes and
// package are cleared before Finish, so a failed request exposes neither.
void DownloadRequest::Fail(std::string error) {
    StopTransfer();
    _bytes.clear();
    _package.reset();
    Finish(std::move(error));
}

void DownloadRequest::Begin() {
    _startTime = Now();
    std::string error;
    if (!Downloads::CheckAddress(_url, &error)) {
        Finish(error);
        return;
    }
    // Plain downloads have an empty hash and skip the cache. The hash is validated before it
    // becomes part of a cache file name.
    if (!_hash.empty()) {
        if (!IsValidContentHash(_hash)) {
            Finish("no valid content hash to check the package against");
            return;
        }
        if (FileSystem::Exists(Downloads::CacheFile(_hash))) {
            _source = Source::Cache;
            return;
        }
    }
    BeginTransfer();
}

void DownloadRequest::BeginTransfer() {
    AddressInfo info;
    // The result can be ignored because Begin has already passed this same address through
    // CheckAddress.
    ParseAddress(_url, info, nullptr);
    if (info.scheme == "file") {
        _source = Source::File;
        return;
    }
    _source = Source::Http;
    std::string error;
    IHttpClient* client = IHttpClient::Get(error);
    // The last value turns the proxy off. CheckAddress lets plain http through only for loopback
    // hosts, so the scheme alone settles that case; the host test adds https to this machine.
    HttpTransferOptions options{_url, _options.maxBytes, info.scheme == "http" || IsLoopbackHost(info.host)};
    if (client) {
        // The request outlives its transfer: it owns it and stops it before it goes.
        _transfer = client->Start(options, [this](std::vector<uint8_t> bytes, std::string why) {
            if (why.empty()) OnBytes(std::move(bytes));
            else Fail(std::move(why));
        }, error);
    }
    // A missing client also leaves the transfer null, so both a module that did not open and a
    // transfer that did not start end here with their error text.
    if (!_transfer) Fail(error);
}

void DownloadRequest::OnBytes(std::vector<uint8_t> bytes) {
    // The bytes were passed by value, so ending the transfer first does not invalidate them. Local
    // files come through here too, with no transfer to stop.
    StopTransfer();
    if (bytes.size() > _options.maxBytes) return Fail("the response is larger than " + std::to_string(_options.maxBytes) + " bytes");
    if (!_hash.empty()) {
        std::string actual = Sha256Hex(bytes);
        if (actual != _hash) return Fail("content hash mismatch (expected " + _hash + ", received " + actual + "); not cached");
        // Bytes that match their hash but are no package are delivered uncached; the caller
        // reports them as no valid package (GetAssetPackage null, PackageError set).
        _packageTried = true;
        // The package gets a copy, because the same bytes are still needed for the cache file and
        // for Bytes().
        _package = AssetPackage::LoadFromMemory(bytes, _packageError);
        if (_package) {
            std::filesystem::path file = Downloads::CacheFile(_hash);
            // The results of the write are not checked: a package that could not be cached is
            // still delivered, and a later request finds no file and fetches it.
            if (FileSystem::CreateDirectory(file.parent_path())) FileSystem::WriteAtomic(file, std::span<const uint8_t>(bytes));
        }
    }
    _bytes = std::move(bytes);
    Finish();
}

bool DownloadRequest::Poll() {
    // DriveAll moves the transfers of other requests as well, so this request may have been
    // finished during another one's Poll.
    if (IsDone()) return true;
    switch (_source) {
        case Source::Cache: {
            std::filesystem::path file = Downloads::CacheFile(_hash);
            auto bytes = FileSystem::ReadBytes(file, _options.maxBytes);
            std::string error;
            std::shared_ptr<AssetPackage> package;
            // The file name alone proves nothing about the content, so the hash is computed again
            // on each read from the cache. An unreadable, altered or unopenable file leaves
            // `package` null and falls through to the fetch below.
            if (bytes && Sha256Hex(*bytes) == _hash) package = AssetPackage::LoadFromMemory(*bytes, error);
            if (package) {
                _fromCache = true;
                _package = std::move(package);
                _packageTried = true;
                _bytes = std::move(*bytes);
                Finish();
                return true;
            }
            // A damaged cache file is dropped and the package fetched again.
            FileSystem::Delete(file);
            BeginTransfer();
            // BeginTransfer has set the source to File or Http, or failed and finished the
            // request, so this nested call cannot return to the cache case.
            return Poll();
        }
        case Source::File: {
            std::string error;
            auto bytes = FileSystem::ReadBytes(FilePathOf(_url), _options.maxBytes, &error);
            if (!bytes) {
                Fail(error);
                return true;
            }
            OnBytes(std::move(*bytes));
            return true;
        }
        case Source::Http: {
            std::string error;
            if (IHttpClient* client = IHttpClient::Get(error)) client->DriveAll();
            // Checked before the clock, so a transfer that ended during this drive is not reported
            // as timed out.
            if (IsDone()) return true;
            // Measured from Begin, not from the last data received: with the default of 30
            // seconds, a transfer still running after 30.1 fails even if bytes keep arriving.
            if (Now() - _startTime > _options.timeoutSeconds) {
                Fail("timed out after " + std::to_string(static_cast<int>(_options.timeoutSeconds)) + " s");
                return true;
            }
            return false;
        }
        case Source::None: break;
    }
    return IsDone();
}

// Cache and file sources have no transfer, so they go straight from 0 to 1.
float DownloadRequest::Progress() const {
    if (IsDone()) return 1.0f;
    return _transfer ? _transfer->Progress() : 0.0f;
}

void DownloadRequest::Dispose() {
    StopTransfer();
    _bytes.clear();
    // clear() keeps the capacity; this asks for the memory to be given back. A request already
    // done keeps its outcome, while one still running ends with the error "disposed".
    _bytes.shrink_to_fit();
    if (!IsDone()) Finish("disposed");
}

// The attempt is remembered even when it fails, so later calls return the same null or the same
// shared package without opening the bytes again.
std::shared_ptr<AssetPackage> DownloadRequest::GetAssetPackage() {
    if (!IsDone() || HasError()) return nullptr;
    if (!_packageTried) {
        _packageTried = true;
        _package = AssetPackage::LoadFromMemory(_bytes, _packageError);
    }
    return _package;
}

// ---- entry points ----

std::shared_ptr<DownloadRequest> Downloads::Get(const std::string& url, DownloadOptions options) {
    auto request = std::make_shared<DownloadRequest>();
    request->_url = url;
    request->_options = options;
    // Begin runs before the request is registered, so a refused address is already done when the
    // caller gets it. With no runtime, nothing here polls the request and the caller has to.
    request->Begin();
    if (Runtime* runtime = Runtime::Current()) runtime->AddOperation(request);
    return request;
}

std::shared_ptr<DownloadRequest> Downloads::GetPackage(const std::string& url, const std::string& hash, DownloadOptions options) {
    auto request = std::make_shared<DownloadRequest>();
    request->_url = url;
    request->_hash = hash.empty() ? std::string("-") : hash; // an empty hash is refused, never "plain"
    request->_options = options;
    request->Begin();
    if (Runtime* runtime = Runtime::Current()) runtime->AddOperation(request);
    return request;
}

// The hash is validated before it is turned into a path. Only the presence of the file is tested;
// its content is checked when a request reads it.
bool Downloads::IsCached(const std::string& url, const std::string& hash) {
    return CheckAddress(url) && IsValidContentHash(hash) && FileSystem::Exists(CacheFile(hash));
}

bool Downloads::CheckAddress(const std::string& url, std::string* error) {
    AddressInfo info;
    if (!ParseAddress(url, info, error)) return false;
    if (info.scheme == "file") {
        std::filesystem::path path = FilePathOf(url);
        if (!path.is_absolute() || !IsInside(Paths::InstallPath(), path)) {
            if (error) *error = "'" + url + "' is outside the installed folder";
            return false;
        }
        return true;
    }
    if (info.scheme == "https") return true;
    if (info.scheme == "http") {
        if (IsLoopbackHost(info.host)) return true;
        if (error) *error = "'" + url + "': plain http is only allowed to this machine; use https";
        return false;
    }
    if (error) *error = "'" + url + "': unsupported address scheme '" + info.scheme + "'";
    return false;
}

std::filesystem::path Downloads::CacheFolder() { return Paths::CachePath() / "Packages"; }

std::filesystem::path Downloads::CacheFile(const std::string& hash) { return CacheFolder() / (hash + ".kxp"); }

} // namespace Platform
