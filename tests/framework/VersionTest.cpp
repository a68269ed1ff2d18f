/*
 * Checks how a version text is read from a resource, split into its version and build parts and
 * joined again for display. The fixture points the runtime at an asset folder, chosen by the name
 * a derived class sets in its constructor. Results persist in static state, so that state is reset
 * around each test.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/Version.h"

using QRN::Common::Version;

namespace {
class VersionTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        // Reset before the runtime starts, so this test reads its own asset folder and not a value
        // kept from an earlier test.
        Version::ResetForTests();
        FixtureRuntimeTest::SetUp();
    }
    void TearDown() override {
        FixtureRuntimeTest::TearDown();
        Version::ResetForTests();
    }
    std::filesystem::path AssetsRoot() const override {
        // With no name set the shipped assets are used. Constructors run before SetUp, so a
        // derived class has its name in place by then.
        return fixture.empty() ? TestSupport::SourceDir() / "assets" : FrameworkTests::Fixture(fixture);
    }
    std::string fixture;
};

class ShippedVersionTest : public VersionTest {};
class SpacedVersionTest : public VersionTest {
protected:
    SpacedVersionTest() { fixture = "version_spaces"; }
};
class NoHashVersionTest : public VersionTest {
protected:
    NoHashVersionTest() { fixture = "version_nohash"; }
};
class MissingVersionTest : public VersionTest {
protected:
    MissingVersionTest() { fixture = "empty"; }
};
} // namespace

TEST_F(ShippedVersionTest, ReadsTheShippedResource) {
    EXPECT_EQ(Version::RawVersion(), "1.0.0");
    EXPECT_EQ(Version::BuildNumber(), "1");
    EXPECT_EQ(Version::AppVersion(), "v1.0.0(1)");
    EXPECT_TRUE(_log.Errors().empty());
}

TEST_F(SpacedVersionTest, PartsAreTrimmed) {
    EXPECT_EQ(Version::RawVersion(), "2.3.4");
    EXPECT_EQ(Version::BuildNumber(), "56");
    EXPECT_EQ(Version::AppVersion(), "v2.3.4(56)");
}

TEST_F(NoHashVersionTest, TextWithoutOneHashLeavesThePartsEmpty) {
    EXPECT_EQ(Version::RawVersion(), "");
    EXPECT_EQ(Version::BuildNumber(), "");
    EXPECT_EQ(Version::AppVersion(), "v()");
}

TEST_F(MissingVersionTest, MissingResourceGivesErrAndKeepsRetryingTheOthers) {
    EXPECT_EQ(Version::RawVersion(), "err");
    EXPECT_EQ(Version::RawVersion(), "err");
    // Two calls but one error: the failed result is kept.
    EXPECT_EQ(_log.Errors().size(), 1u);
    EXPECT_EQ(_log.Errors()[0], "Unable to load version number from resources: _version.txt");
    EXPECT_EQ(Version::AppVersion(), "");
    EXPECT_EQ(Version::BuildNumber(), "");
    // The two calls above add two errors to the first one: 1 + 2 = 3.
    EXPECT_EQ(_log.Errors().size(), 3u);
}
