/*
 * Binds a free loopback port, runs the listen loop on its own thread, and on destruction stops the
 * server before joining that thread.
 */
#include "LoopbackServer.h"

namespace bench {

LoopbackServer::~LoopbackServer()
{
    // Stopping first ends listen_after_bind, so the join can return.
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

void LoopbackServer::start()
{
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Spins until the loop listens, so requests sent right after start() are accepted.
    while (!server_.is_running())
        std::this_thread::yield();
}

std::string LoopbackServer::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

} // namespace bench
