#pragma once
// The service's stand-in for a benchmark: an HTTP server on 127.0.0.1, on a free port, answering on a
// thread of its own. The owner sets its routes on server(), then calls start(); it stops when destroyed.
#include <httplib.h>

#include <string>
#include <thread>

namespace bench {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    // Returns once it takes connections.
    void start();
    std::string baseURL() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace bench
