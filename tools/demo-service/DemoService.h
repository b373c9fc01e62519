#pragma once
// Tillora's service on loopback with sample data: answers the app's form POSTs in the service's
// envelope, serves drawn pictures under /img/ and keeps objects PUT by the app's picture upload.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace demo {

class Store;
class Inbox;
class Pictures;
class Objects;
class WebPages;

// The app's default base address is this port on 127.0.0.1 (DDSettings).
inline constexpr int kDefaultPort = 8642;

struct DemoOptions {
    int port = kDefaultPort; // 0: any free port
    bool signedIn = false; // every launch starts signed in as the seed's sample user
    std::filesystem::path seedFile; // empty: the seed.json of the checkout (seedInSources)
    std::string bucket = "tillora-pics"; // the app's bucket for uploaded pictures (DDSettings)
    std::string smsCode; // digits every SMS code is, so a script can type it; empty: random codes
    bool lightPasswordHashing = false; // tests only: passwords hashed at the least cost, not OWASP's
    std::function<void()> whileCheckingPassword; // tests only: runs inside each sign-in's password check
    // How long a read of a request waits for its next bytes before the connection is dropped: short,
    // so slow clients do not hold the few workers. Tests on a busy machine wait as long as their client.
    int readTimeoutSeconds = 5;
};

class DemoService {
public:
    // Reads the seed and binds the port; throws std::runtime_error when either fails.
    explicit DemoService(DemoOptions options);
    ~DemoService(); // stops serving
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string baseURL() const;
    int port() const { return port_; }

    // The SMS code last sent to the phone, as the phone received it; none before the first.
    std::optional<std::string> lastSmsCode(const std::string& phone) const;

    // Serves on a thread of its own until the service is destroyed.
    void start();
    // Serves on the calling thread until the process ends.
    void run();

private:
    void route();

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Inbox> inbox_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Objects> objects_;
    std::unique_ptr<WebPages> pages_;
    std::thread thread_;
};

} // namespace demo
