#pragma once
// Helpers shared by the framework tests.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/Random.h"
#include "support/TestRuntime.h"

namespace FrameworkTests {

inline std::filesystem::path Fixture(const std::string& name) {
    return TestSupport::SourceDir() / "tests" / "framework" / "fixtures" / name;
}

// A runtime whose resources are one of this folder's fixtures.
class FixtureRuntimeTest : public TestSupport::RuntimeTest {
protected:
    virtual std::string FixtureName() const { return "basic"; }
    std::filesystem::path AssetsRoot() const override { return Fixture(FixtureName()); }
};

// How many values the global generator handed out while fn ran.
inline int GlobalDrawsOf(const std::function<void()>& fn) {
    constexpr uint32_t kSeed = 4242;
    Platform::Random::InitState(kSeed);
    fn();
    const uint32_t next = Platform::Random::NextUInt();
    Platform::Random::InitState(kSeed);
    for (int k = 0; k < 256; ++k)
        if (Platform::Random::NextUInt() == next) return k;
    return -1;
}

} // namespace FrameworkTests
