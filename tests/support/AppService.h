#pragma once
// The fake service the app under test talks to: from its making on, TILLORA_BASE_URL, where the app
// sends its requests, is this service's address.
#include "tests/support/FakeService.h"

#include <cstdlib>

namespace tillora::test {

class AppService : public FakeService {
public:
    AppService() { setenv("TILLORA_BASE_URL", baseURL().c_str(), 1); }
};

} // namespace tillora::test
