/*
 * Builds the HTML for the in-app browser: two fixed pages and one generated for each activity, all
 * beginning with the shared kHead, which leaves the head open for each page's title. page() picks
 * by path and, for the activity path, looks the id up among the activities given at construction.
 * activityPage() assembles the page from the activity's fields. Text placed in markup goes through
 * escapedHtml, values placed in script go through scriptJSON, and the base URL is put in front of
 * the picture and link.
 */
#include "tools/demo-service/WebPages.h"

namespace demo {
namespace {

// The look every page shares and the bridge helpers they call.
const char* const kHead = R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
body { margin: 0; font-family: sans-serif; color: #333; background: #eee; }
header { background: #95cf58; color: #fff; padding: 24px 16px; }
header h1 { margin: 0 0 6px; font-size: 22px; }
header p { margin: 0; font-size: 14px; }
section { background: #fff; margin: 10px 0; padding: 12px 16px; font-size: 15px; line-height: 1.6; }
img { width: 100%; display: block; }
button { width: 100%; height: 44px; border: 0; border-radius: 4px; font-size: 16px; color: #fff;
  background: #434343; margin-top: 10px; }
button.green { background: #95cf58; }
#reply { color: #838383; font-size: 13px; }
.item { display: flex; justify-content: space-between; border-bottom: 1px solid #d8d8d8; padding: 8px 0; }
.price { color: #f05a4a; }
/* A page shown without a navigation bar starts under the status bar: its 20 points come first. */
header.under-status-bar { padding-top: 44px; }
</style>
<script>
function send(message) {
  tillora.postMessage(message).then(function (answer) {
    document.getElementById('reply').textContent = '应用回复：' + answer;
  });
}
</script>)HTML";

// Replaces each of the five characters that can end an attribute value or start a tag or entity,
// and copies every other byte unchanged, so multi-byte UTF-8 passes through intact.
std::string escapedHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// JSON for a <script> block or an event attribute: "<", ">" and "&" as \u escapes so the text can
// neither close the block nor start a comment or an entity, and U+2028 and U+2029, which end a line
// in older scripts, likewise.
std::string scriptJSON(const kit::Value& value)
{
    const std::string json = value.dump(-1, ' ', false, kit::Value::error_handler_t::replace);
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '<')
            out += "\\u003c";
        else if (c == '>')
            out += "\\u003e";
        else if (c == '&')
            out += "\\u0026";
        else if (json.compare(i, 3, "\xE2\x80\xA8") == 0 || json.compare(i, 3, "\xE2\x80\xA9") == 0) {
            // Both separators share the bytes E2 80, so the third byte tells them apart; i += 2
            // plus the loop's ++i steps past all three bytes.
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else
            out += c;
    }
    return out;
}

// Starts at <title> and closes the head, so it is only valid appended to kHead. The button goes
// through send(), so the app's answer appears in #reply.
const char* const kTerms = R"HTML(<title>用户协议</title></head><body>
<header><h1>Tillora 用户协议</h1><p>请在注册前仔细阅读</p></header>
<section>一、Tillora 为农户提供种植问答服务，专家的回答仅供参考，用药请遵照农药标签。</section>
<section>二、请勿发布虚假信息或广告；您上传的照片仅用于问题解答。</section>
<section>三、我们保护您的手机号码和位置等个人信息，不会向第三方出售。</section>
<section><button class="green" onclick="send({page: 'terms', read: true})">我已阅读</button>
<p id="reply"></p></section>
</body></html>)HTML";

// The header gets the status-bar padding. The button posts a plain string straight to the bridge
// rather than through send(), so nothing is ever written into #reply.
const char* const kMarket = R"HTML(<title>商城</title></head><body>
<header class="under-status-bar"><h1>金币商城</h1><p>用回答问题赚的金币换农资</p></header>
<section>
<div class="item"><span>有机肥 5公斤</span><span class="price">800 金币</span></div>
<div class="item"><span>黄板粘虫板 20张</span><span class="price">300 金币</span></div>
<div class="item"><span>土壤检测一次</span><span class="price">1500 金币</span></div>
<div class="item"><span>嫁接刀</span><span class="price">450 金币</span></div>
</section>
<section><button onclick="tillora.postMessage('tillor://closeWebView')">返回应用</button>
<p id="reply"></p></section>
</body></html>)HTML";

} // namespace

WebPages::WebPages(std::vector<Activity> activities, std::string baseURL)
    : activities_(std::move(activities)), baseURL_(std::move(baseURL))
{
}

// The id is used only for the activity path; an unknown id or any other path gives nullopt. If ids
// repeat, the first matching activity wins.
std::optional<std::string> WebPages::page(const std::string& path, const std::string& id) const
{
    if (path == "/h5/user/terms")
        return std::string(kHead) + kTerms;
    if (path == "/market")
        return std::string(kHead) + kMarket;
    if (path == "/h5/activity") {
        for (const auto& activity : activities_)
            if (activity.id == id)
                return activityPage(activity);
    }
    return std::nullopt;
}

std::string WebPages::activityPage(const Activity& activity) const
{
    const std::string title = escapedHtml(activity.title);
    const std::string picture = baseURL_ + activity.picture.full;
    const std::string link = baseURL_ + activity.url;
    // The share message carries its values encoded twice, as the service's pages always have.
    std::string html = kHead;
    html += "<title>" + title + "</title></head><body>";
    html += "<img src=\"" + escapedHtml(picture) + "\" alt=\"\">";
    html += "<header><h1>" + title + "</h1><p>" + escapedHtml(activity.description) + "</p></header>";
    html += "<section>活动期间，参与的农友可获得专家一对一指导和有机肥礼包。名额有限，先到先得。</section>";
    html += "<section><button class=\"green\" onclick=\"shareActivity()\">分享给农友</button>";
    // The id is JSON-encoded and then HTML-escaped because it sits inside a double-quoted
    // attribute: "a1" becomes &quot;a1&quot;, which the browser decodes back to "a1" before the
    // script runs.
    html += "<button onclick=\"send({activity: " + escapedHtml(scriptJSON(activity.id)) +
        ", join: true})\">我要报名</button>";
    html += "<p id=\"reply\"></p></section>";
    html += "<script>function twice(v) { return encodeURIComponent(encodeURIComponent(v)); }\n";
    // These values sit in a script block, not an attribute, so they get only scriptJSON and the
    // raw text is what gets encoded. twice() turns a space into %20 and then into %2520.
    html += "function shareActivity() { send('tillor://share?t=' + twice(" + scriptJSON(activity.description) +
        ") + '&h=' + twice(" + scriptJSON(activity.title) + ") + '&url=' + twice(" + scriptJSON(link) +
        ") + '&p=' + twice(" + scriptJSON(picture) + ")); }</script>";
    html += "</body></html>";
    return html;
}

} // namespace demo
