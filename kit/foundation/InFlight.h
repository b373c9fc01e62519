#pragma once
// Work a person waits on to see the screen complete (a request, a picture's download and decoding):
// each piece holds an InFlight while it is under way, so a script can wait until nothing is.
#include <cstddef>

namespace kit {

class InFlight {
public:
    InFlight();
    ~InFlight() { end(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

    // Ends it early (the work is done while its holder lives on); later calls do nothing.
    void end();

    // How many are under way, on every thread.
    static std::size_t count();

private:
    bool ended_ = false;
};

} // namespace kit
