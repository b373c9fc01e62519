#pragma once
// The service's web pages for the app's in-app browser: the terms, the shop at "/market" and each
// activity's page, in Chinese, each talking to the app through the page bridge (window.tillora).
#include "tools/demo-service/Seed.h"

#include <optional>
#include <string>
#include <vector>

namespace demo {

class WebPages {
public:
    WebPages(std::vector<Activity> activities, std::string baseURL);

    // The page's HTML for a path and its "id" parameter; none for a path that is no page.
    std::optional<std::string> page(const std::string& path, const std::string& id) const;

private:
    std::string activityPage(const Activity& activity) const;

    std::vector<Activity> activities_;
    std::string baseURL_;
};

} // namespace demo
