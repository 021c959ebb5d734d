// The layers below the application reach it only through its context and the facts it feeds.

#include <gtest/gtest.h>

#include <string>

#include "app/core/AppContext.h"
#include "app/core/AppFacts.h"
#include "tests/app/GameAppFixture.h"

namespace {

using gameapptest::RunningLibrary;

TEST_F(RunningLibrary, TheContextAndFactsLiveAsLongAsTheApplication) {
    EXPECT_EQ(AppContext::Get(), nullptr);
    ASSERT_NE(Start(), nullptr);

    AppContext* context = AppContext::Get();
    // The application is reached through two base classes whose addresses may differ within the
    // one object, so each check casts app_ to the type that the getter returns.
    ASSERT_EQ(context, static_cast<AppContext*>(app_));
    EXPECT_EQ(context->GetApp(), static_cast<IApp*>(app_));
    EXPECT_EQ(context->GetRenderer(), app_->GetRenderer());
    EXPECT_NE(context->GetFont(), nullptr);
    EXPECT_NE(context->GetSprite(), nullptr);
    EXPECT_EQ(AppFacts::Paths().CopyDataPath(), std::string(app_->GetDataPath()));
    EXPECT_FALSE(AppFacts::IsDeviceLost());

    app_->OnDeviceLost();
    EXPECT_TRUE(AppFacts::IsDeviceLost());
    app_->OnDeviceRestored();
    EXPECT_FALSE(AppFacts::IsDeviceLost());

    // From here on the local context pointer must not be used, since the application behind it is
    // ending. The last checks therefore ask the static accessors again.
    GetSys()->Release();
    ShutdownSys();
    EXPECT_EQ(AppContext::Get(), nullptr);
    EXPECT_EQ(AppFacts::Paths().CopyDataPath(), "");
}

}  // namespace
