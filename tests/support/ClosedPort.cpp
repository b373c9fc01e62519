/*
 * Holds a loopback TCP port by binding a socket to port zero, which lets the system pick a free
 * port, then reading the chosen port back; the destructor closes the socket.
 */
#include "tests/support/ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tillora::test {

ClosedPort::ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot hold a loopback port");
    // getsockname fills sin_port in network byte order, so it is converted before being stored.
    port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort()
{
    if (socket_ >= 0)
        ::close(socket_);
}

} // namespace tillora::test
