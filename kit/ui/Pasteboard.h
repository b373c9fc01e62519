#pragma once
// The clipboard: one text shared by everything that copies and pastes. The general one is kept in
// the process until someone puts another in (the simulator's window puts in the desktop's).
// Main thread only.
#include <memory>
#include <string>

namespace kit {

class Pasteboard {
public:
    static std::shared_ptr<Pasteboard> general();
    // None puts an in-process one back.
    static void setGeneral(std::shared_ptr<Pasteboard> pasteboard);

    virtual ~Pasteboard() = default;

    // Empty when nothing was copied.
    virtual std::string string() const = 0;
    virtual void setString(const std::string& text) = 0;
};

} // namespace kit
