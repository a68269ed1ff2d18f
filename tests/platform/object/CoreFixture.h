/*
 * Registers the test components before the runtime starts and empties the shared event list around
 * each test, last of all after teardown, whose hooks may still record.
 */
#pragma once

#include "platform/object/TestComponents.h"
#include "support/TestRuntime.h"

namespace CoreTest {

class CoreRuntimeTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("core"); }
    void SetUp() override {
        RegisterTestComponents();
        Events().clear();
        RuntimeTest::SetUp();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Events().clear();
    }
};

} // namespace CoreTest
