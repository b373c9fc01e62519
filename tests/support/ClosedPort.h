#pragma once
// An address on loopback that refuses every connection for the life of this object: its port is
// bound but never listened on, so no other test process running meanwhile can take it over.
#include <string>

namespace tillora::test {

class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace tillora::test
