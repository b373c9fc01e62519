/*
 * Records usage events as JSON lines in the events file, and also logs each line to the console
 * when the configured log flag is on. The current analytics object sits in a replaceable slot that
 * defaults to the local one. Page begins and ends are ignored until start(), and an end is paired
 * with its begin by page name to give a duration.
 */
#include "kit/services/Analytics.h"

#include "kit/device/Current.h"
#include "kit/device/JsonLines.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

namespace kit {
namespace {

Current<Analytics>& slot()
{
    static Current<Analytics> current([] { return std::make_shared<LocalAnalytics>(); });
    return current;
}

void writeEvent(const kit::Value& line, bool toConsole)
{
    appendJsonLine(LocalAnalytics::eventsFile, line);
    if (toConsole)
        log::console("analytics: " + line.dump());
}

} // namespace

std::shared_ptr<Analytics> Analytics::current()
{
    return slot().get();
}

void Analytics::setCurrent(std::shared_ptr<Analytics> analytics)
{
    slot().set(std::move(analytics));
}

void LocalAnalytics::start(const AnalyticsConfig& config)
{
    // An empty app key only warns; start still goes ahead and records the start event.
    if (config.appKey.empty())
        log::warn("analytics: started without an app key");
    started_ = true;
    config_ = config;
    writeEvent({{"event", "start"}, {"time", RunLoop::main().now()}, {"reportPolicy", config.reportPolicy},
                   {"channel", config.channel}, {"version", config.version}},
        config.logEnabled);
}

void LocalAnalytics::beginLogPageView(const std::string& page)
{
    if (!started_)
        return;
    openPages_[page] = RunLoop::main().now();
    record("pageBegin", page);
}

void LocalAnalytics::endLogPageView(const std::string& page)
{
    if (!started_)
        return;
    // An end with no matching begin keeps -1, so record() leaves the "duration" field out. For
    // example, a begin at 10.0 and an end at 12.5 write a duration of 2.5.
    double duration = -1;
    if (auto open = openPages_.find(page); open != openPages_.end()) {
        duration = RunLoop::main().now() - open->second;
        openPages_.erase(open);
    }
    record("pageEnd", page, duration);
}

void LocalAnalytics::record(const std::string& event, const std::string& page, double duration)
{
    kit::Value line{{"event", event}, {"page", page}, {"time", RunLoop::main().now()}, {"version", config_.version}};
    if (duration >= 0)
        line["duration"] = duration;
    writeEvent(line, config_.logEnabled);
}

} // namespace kit
