/*
 * Replaces the server library's handling of an accepted socket with a stream that counts what the
 * library reads, so a request's header section and body stay within fixed limits whichever library
 * code does the reading. process_and_close_socket wraps the socket in that stream with the
 * server's read and write timeouts, lets the library process one request, then shuts the socket
 * down and closes it.
 */
#include "tools/demo-service/GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace demo {
namespace {

constexpr std::size_t kLongestHeaderSection = 16 * 1024;
constexpr std::size_t kMostHeaderLines = 64;
// Chunk sizes and their line breaks on top of the body.
constexpr std::size_t kLongestAfterHeaders = kLargestBody + kLargestBody / 4;

// Fills ip and port from the socket's own or peer address. On a failed lookup both stay as the
// caller gave them; for a family other than IPv4 or IPv6, ip becomes empty and port is left alone.
void addressOf(int sock, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if ((peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
              : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length)) != 0)
        return;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size());
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size());
        port = ntohs(v6.sin6_port);
    }
    ip = text.data();
}

// A connection's socket that counts what it hands the library: the header section's bytes and
// lines, then the bytes after it. Past a limit a read fails, which ends the request.
class CappedStream : public httplib::Stream {
public:
    CappedStream(int sock, int readTimeoutMs, int writeTimeoutMs)
        : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs)
    {
    }

    // Bytes still buffered count as readable without waiting on the socket.
    bool is_readable() const override { return begin_ < end_ || ready(POLLIN, readTimeoutMs_); }
    bool is_writable() const override { return ready(POLLOUT, writeTimeoutMs_); }

    ssize_t read(char* ptr, size_t size) override
    {
        // The buffer is refilled only once it is drained, so each recv hands over at most 4096
        // bytes and the counting below sees every byte exactly once.
        if (begin_ == end_) {
            if (!ready(POLLIN, readTimeoutMs_))
                return -1;
            const ssize_t got = recv(sock_, buffer_.data(), buffer_.size(), 0);
            // A peer that closed (0) or a recv error passes through as is; a poll timeout gives
            // -1.
            if (got <= 0)
                return got;
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        std::size_t count = std::min(size, end_ - begin_);
        if (!count)
            return 0;
        if (!headersEnded_) {
            for (std::size_t i = 0; i < count; ++i) {
                const char byte = buffer_[begin_ + i];
                // tail_ keeps the last four bytes across calls, so the end of the headers is still
                // found when it is split between two reads.
                tail_ = (tail_ << 8) | static_cast<unsigned char>(byte);
                lines_ += byte == '\n';
                // Limits are checked byte by byte: the 16385th header byte or the 65th line break
                // fails the read.
                if (++headerBytes_ > kLongestHeaderSection || lines_ > kMostHeaderLines)
                    return -1;
                // The header section ends at CR LF CR LF or at a bare LF LF. count is cut there so
                // the body's first bytes stay buffered and are counted against the body limit on
                // the next read.
                if ((tail_ & 0xFFFFFFFF) == 0x0D0A0D0A || (tail_ & 0xFFFF) == 0x0A0A) {
                    headersEnded_ = true;
                    count = i + 1;
                    break;
                }
            }
        } else if ((bodyBytes_ += count) > kLongestAfterHeaders) {
            // Fails once more arrives than the body limit plus a quarter for chunk framing: 12.5
            // MiB with the 10 MiB body.
            return -1;
        }
        std::copy_n(buffer_.data() + begin_, count, ptr);
        begin_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        return send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, false, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    bool ready(short event, int timeoutMs) const
    {
        pollfd descriptor{sock_, event, 0};
        // POLLHUP also counts as ready, so a read from a peer that hung up returns 0 at once
        // instead of waiting out the timeout.
        return poll(&descriptor, 1, timeoutMs) > 0 && (descriptor.revents & (event | POLLHUP)) != 0;
    }

    int sock_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
    std::array<char, 4096> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool headersEnded_ = false;
    std::uint32_t tail_ = 0;
    std::size_t headerBytes_ = 0;
    std::size_t lines_ = 0;
    std::size_t bodyBytes_ = 0;
};

int milliseconds(time_t seconds, time_t microseconds)
{
    // The library keeps timeouts as seconds plus microseconds: 5 s and 0 µs give 5000 ms.
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

} // namespace

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    bool ok = false;
    {
        CappedStream stream(sock, milliseconds(read_timeout_sec_, read_timeout_usec_),
            milliseconds(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        // Exactly one request is processed per connection, matching the keep-alive count of one
        // set on the server; closed is not consulted.
        ok = process_request(stream, true, closed, nullptr);
    }
    // Shutting down before closing ends the connection for the peer at once.
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return ok;
}

} // namespace demo
