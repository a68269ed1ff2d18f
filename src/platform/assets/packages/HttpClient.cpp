/*
 * Opens the HTTP module on the first call and hands each later caller the same client, or the same
 * failure text.
 */
#include "platform/assets/packages/HttpClient.h"

#include "platform/system/SharedModule.h"

namespace Platform {

IHttpClient* IHttpClient::Get(std::string& error) {
    using Entry = IHttpClient*();
    static std::string failure;
    // The initialiser runs once, even with concurrent first calls; a failed opening is not
    // retried.
    static IHttpClient* client = [] {
        std::string why;
        Entry* entry = ModuleEntry<Entry>("kx_http", "kx_http_client", why);
        IHttpClient* made = entry ? entry() : nullptr;
        if (!made) failure = why.empty() ? "the HTTP module gave no client" : why;
        return made;
    }();
    if (!client) error = failure;
    return client;
}

} // namespace Platform
