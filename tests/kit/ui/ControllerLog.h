#pragma once
// A screen that writes each lifecycle call it hears into a shared log, for checking their order.
#include "kit/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace kit::test {

using CallLog = std::vector<std::string>;

class LoggingController : public ViewController {
public:
    LoggingController(std::string name, std::shared_ptr<CallLog> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    std::shared_ptr<CallLog> log_;
};

} // namespace kit::test
