#pragma once
// A fake service the request layer talks to, and a way to wait for one request's outcome.
#include "app/Library/NetManager/DDNetManager.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

struct RequestOutcome {
    bool done = false;
    bool onMainThread = false;
    std::optional<kit::Value> payload;
    std::optional<kit::Error> error;
};

class NetManagerTest : public ::testing::Test {
protected:
    NetManagerTest()
    {
        kit::RunLoop::main(); // the test's thread is the main thread
        setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);
    }

    // Sends with the plain variant and runs the main loop until an answer arrives.
    RequestOutcome request(const std::string& path, const kit::Value& parameters = nullptr)
    {
        RequestOutcome outcome;
        auto pending = DDNetManager::requestWithPath(path, parameters, succeedInto(outcome), failInto(outcome));
        wait(outcome);
        return outcome;
    }

    static DDNetManager::Success succeedInto(RequestOutcome& outcome)
    {
        return [&outcome](const kit::Value& payload) {
            outcome.done = true;
            outcome.onMainThread = kit::RunLoop::main().isCurrentThread();
            outcome.payload = payload;
        };
    }

    static DDNetManager::Failure failInto(RequestOutcome& outcome)
    {
        return [&outcome](const kit::Error& error) {
            outcome.done = true;
            outcome.onMainThread = kit::RunLoop::main().isCurrentThread();
            outcome.error = error;
        };
    }

    static void wait(const RequestOutcome& outcome)
    {
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return outcome.done; }, tillora::test::kExchangeGuardSeconds));
    }

    tillora::test::AppService service;
};
