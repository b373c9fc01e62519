#pragma once
// The usage-analytics library: started with its app key, report policy, channel, the app's version and
// a log flag; told when a page begins and ends. The local phone writes each event as a JSON line to
// $TILLORA_HOME/analytics.jsonl (never the key); with the log flag on, also to the console.
#include <map>
#include <memory>
#include <string>

namespace kit {

struct AnalyticsConfig {
    std::string appKey;
    int reportPolicy = 0;
    std::string channel;
    std::string version;
    bool logEnabled = false;
};

class Analytics {
public:
    static std::shared_ptr<Analytics> current();
    static void setCurrent(std::shared_ptr<Analytics> analytics);

    virtual ~Analytics() = default;

    virtual void start(const AnalyticsConfig& config) = 0;
    // Pages reported before start() are not counted.
    virtual void beginLogPageView(const std::string& page) = 0;
    virtual void endLogPageView(const std::string& page) = 0;
};

class LocalAnalytics : public Analytics {
public:
    static constexpr const char* eventsFile = "analytics.jsonl";

    void start(const AnalyticsConfig& config) override;
    void beginLogPageView(const std::string& page) override;
    void endLogPageView(const std::string& page) override;

private:
    void record(const std::string& event, const std::string& page, double duration = -1);

    bool started_ = false;
    AnalyticsConfig config_;
    std::map<std::string, double> openPages_; // page → when it began
};

} // namespace kit
