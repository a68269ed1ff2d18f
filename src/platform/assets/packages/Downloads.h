#pragma once
// Downloads of packages and manifests, polled once per frame by the runtime (never blocking it).
//
// Addresses: "https://" to any host, with certificate and host-name checks; plain "http://" only
// to loopback hosts (localhost, 127.x.x.x, [::1]); "file://" only for files inside the installed
// folder (Paths::InstallPath()). Anything else is refused. Redirects are not followed.
// Time-outs run on the runtime clock (real time; the manual clock in tests).
//
// The package cache lives in Paths::CachePath()/"Packages" and names each file by the
// SHA-256 of its content. A package is checked against its expected hash before it is cached or
// handed out; a cached file that no longer matches is dropped and fetched again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/packages/AssetPackage.h"
#include "platform/routine/AsyncOperation.h"

namespace Platform {

struct DownloadOptions {
    double timeoutSeconds = 30.0;                // whole transfer, real time
    uint64_t maxBytes = 64ull * 1024 * 1024;     // larger responses are refused
};

class IHttpTransfer;

class DownloadRequest : public AsyncOperation {
public:
    ~DownloadRequest() override;

    const std::string& Url() const { return _url; }
    // The bytes received (or read from the cache); empty until done or after an error.
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    // Package downloads: the checked package (bytes that match their hash but are no package are
    // never cached). Plain downloads: the bytes opened as a package on the first call. Null when
    // not done, failed, or the bytes are no package (see PackageError).
    std::shared_ptr<AssetPackage> GetAssetPackage();
    const std::string& PackageError() const { return _packageError; }
    // True when the package came from the cache without a transfer.
    bool FromCache() const { return _fromCache; }

    bool Poll() override;
    float Progress() const override;
    // Stops a transfer in flight and frees the bytes; a disposed request counts as done.
    void Dispose();

private:
    friend class Downloads;
    friend class IHttpTransfer;
    enum class Source { None, File, Http, Cache };

    void Begin();
    void BeginTransfer();
    void OnBytes(std::vector<uint8_t> bytes);
    void Fail(std::string error);
    void StopTransfer();

    std::string _url;
    std::string _hash;      // expected content hash; empty for plain downloads
    DownloadOptions _options;
    Source _source = Source::None;
    std::vector<uint8_t> _bytes;
    std::shared_ptr<AssetPackage> _package;
    bool _packageTried = false;
    std::string _packageError;
    bool _fromCache = false;
    double _startTime = 0;
    std::unique_ptr<IHttpTransfer> _transfer;
};

class Downloads {
public:
    // A plain download of an address (never served from the cache).
    static std::shared_ptr<DownloadRequest> Get(const std::string& url, DownloadOptions options = {});
    // A package through the cache, keyed by its content hash: a cached copy with that hash is used
    // without a transfer; otherwise the package is fetched, checked against the hash and cached.
    static std::shared_ptr<DownloadRequest> GetPackage(const std::string& url, const std::string& hash,
                                                       DownloadOptions options = {});

    // Whether the cache holds a package with this hash (the address must be acceptable too).
    static bool IsCached(const std::string& url, const std::string& hash);
    // Whether the address may be fetched; on refusal `error` says why.
    static bool CheckAddress(const std::string& url, std::string* error = nullptr);

    static std::filesystem::path CacheFolder();
    static std::filesystem::path CacheFile(const std::string& hash);
};

} // namespace Platform
