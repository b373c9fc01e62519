#pragma once
// Addresses opened into this application from outside: its own links, and the call-backs of other
// apps (WeChat after an authorisation). The application sets the one handler at launch; the
// simulator's `open` step and the outside-service clients hand addresses to it. Main thread only.
#include <functional>
#include <string>

namespace kit {

class IncomingURL {
public:
    // Answers whether the application took the address.
    using Handler = std::function<bool(const std::string& address)>;

    // Replaces any earlier handler; an empty one removes it.
    static void setHandler(Handler handler);
    static bool hasHandler();
    // The handler's answer; false when there is none.
    static bool open(const std::string& address);
};

} // namespace kit
