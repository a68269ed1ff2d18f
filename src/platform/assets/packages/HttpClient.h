#pragma once
// HTTP(S) transfers and address parsing, served by the run-time module "kx_http" (curl), which
// is opened by the first address that needs it. The module uses nothing of the platform: only
// these types cross the boundary.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct HttpTransferOptions {
    std::string url;
    uint64_t maxBytes = 0;  // larger responses are refused
    bool noProxy = false;   // loopback servers are never reached through a proxy
};

// One transfer; destroying it cancels it.
class IHttpTransfer {
public:
    virtual ~IHttpTransfer() = default;
    // 0 to 1 while running (0 when the size is unknown).
    virtual float Progress() const = 0;
};

class IHttpClient {
public:
    // Called once when a transfer ends: the bytes, or an error text. The transfer may be
    // destroyed from inside the call.
    using Done = std::function<void(std::vector<uint8_t> bytes, std::string error)>;

    virtual ~IHttpClient() = default;
    // The scheme (lower case) and host of an absolute address; false when it is malformed.
    virtual bool ParseAddress(const std::string& url, std::string& scheme, std::string& host) = 0;
    // Starts a transfer driven by DriveAll; null with `error` when it cannot start.
    virtual std::unique_ptr<IHttpTransfer> Start(const HttpTransferOptions& options, Done done, std::string& error) = 0;
    // Moves every transfer on without blocking and reports the finished ones.
    virtual void DriveAll() = 0;

    // The client of the module, opened once; null (with `error`) when the module is missing.
    static IHttpClient* Get(std::string& error);
};

} // namespace Platform

// The module's entry point.
extern "C" Platform::IHttpClient* kx_http_client();
