#pragma once
// The server library with the limits its version lacks: a request's header section is refused past
// 64 header lines or 16 KB, and no more is read of a connection than the largest body and its
// chunk framing allow, whatever path of the library reads it. One request per connection.
#include <httplib.h>

#include <cstddef>

namespace demo {

// The largest body the service takes: a few pictures' worth.
inline constexpr std::size_t kLargestBody = 10 * 1024 * 1024;

class GuardedServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override;
};

} // namespace demo
