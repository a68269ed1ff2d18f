// Saved games: any text either reads as a game record, which then writes the same text again
// after a second read, or is refused with a message. A record that reads is then decoded
// against the bundled content, which either succeeds or says why.

#include <memory>

#include "FuzzSupport.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_Database.h"
#include "content/KX_GameSerializer.h"
#include "content/SerializedGame.h"
#include "platform/world/Runtime.h"

namespace {

std::unique_ptr<Platform::Runtime> s_runtime;
int s_errors = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Quiet();
    s_runtime = Fuzz::BundledRuntime();
    auto db = QRN::KX::KX_ContentLoader::Load(s_runtime->GetResources(), "Database/Database");
    if (!db) Fuzz::Fail("the bundled content does not load");
    QRN::KX::KX_Database::SetCurrent(db);
    Fuzz::CountErrors(s_errors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using QRN::KX::SerializedGame;
    SerializedGame read;
    std::string error;
    if (!Platform::ReadRecord(Fuzz::Text(data, size), read, &error)) {
        Fuzz::Check(!error.empty(), "a refused save says why");
        return 0;
    }
    auto written = Platform::WriteRecord(read, false, &error);
    Fuzz::Check(written.has_value(), [&] { return "a save that was read can be written: " + error; });
    SerializedGame again;
    Fuzz::Check(Platform::ReadRecord(*written, again, &error), [&] { return "a written save reads back: " + error; });
    Fuzz::Check(Platform::WriteRecord(again) == written, "a written save reads back equal");

    s_errors = 0;
    if (!QRN::KX::KX_GameSerializer::Decompress(again)) Fuzz::Check(s_errors > 0, "a save that cannot be decoded says why");
    return 0;
}
