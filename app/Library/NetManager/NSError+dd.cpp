/*
 * Makes the app's own "dd.error" errors and picks the single text shown to the user. An app error
 * shows its own description first. Failing that, it shows the service's text found by the decimal
 * form of its code. Transport and HTTP client errors show their own description.
 */
#include "app/Library/NetManager/NSError+dd.h"

#include "kit/net/HttpClient.h"
#include "kit/ui/controls/StatusOverlay.h"

#include <map>

namespace NSError {
namespace {

// The service's error codes, looked up by their decimal text.
const std::map<std::string, std::string>& serverErrorTexts()
{
    // The table is built once, on the first call; initialising a function-local static is
    // thread-safe in C++11.
    static const std::map<std::string, std::string> texts = {
        {"-1", "数据格式错误"},
        {"1", "参数错误"},
        {"2", "网络错误"},
        {"3", "用户未登录"},
        {"4", "参数不存在"},
        {"5", "验证码错误"},
        {"6", "数据库操作失败"},
        {"7", "没有权限"},
        {"8", "redirect url"},
        {"9", "第三方用户不存在"},
        {"100001", "密码错误"},
        {"100002", "验证码过期"},
        {"100003", "验证码错误"},
        {"100004", "请先添加宠物"},
        {"100005", "没有添加圈子"},
        {"100006", "重复签到"},
        {"100101", "物品不存在"},
        {"100102", "物品卖光了"},
        {"100103", "积分不够"},
        {"100104", "商品数量不足"},
        {"100201", "问题不存在"},
        {"100202", "已经评价了"},
        {"100203", "不能回答自己的提问"},
        {"100301", "图片类型不对"},
        {"100302", "图片太大"},
        {"100401", "任务不存在"},
        {"100402", "任务已经完成"},
        {"100501", "知识不存在"},
        {"100502", "知识不存在"},
        {"100601", "医院不存在"},
        {"100602", "专家不存在"},
        {"100603", "用户不存在"},
        {"100701", "圈子已经存在"},
        {"100702", "圈子tag错误"},
        {"100703", "圈子不存在"},
        {"100704", "帖子不存在"},
        {"100705", "还没有加入圈子"},
        {"100706", "自己的圈子不能退出"},
        {"100801", "不能发消息给自己"},
        {"100901", "宠物不存在"},
        {"100902", "硬件设备不存在"},
        {"100903", "硬件设备已经绑定"},
        {"200000", "Pebblo上报错误"},
        {"200001", "基站转坐标失败"},
    };
    return texts;
}

} // namespace

kit::Error dd_errorWithReason(std::string reason, std::int64_t code)
{
    return kit::Error{kDDErrorDomain, code, std::move(reason)};
}

std::string dd_hudTip(const kit::Error& error)
{
    if (error.domain == kDDErrorDomain) {
        // A non-empty description wins even when the code is in the table. Only an error made with
        // an empty reason falls through to the table.
        if (!error.description.empty())
            return error.description;
        const auto& texts = serverErrorTexts();
        // to_string gives "-1" for code -1, which matches that key. A code that is not in the
        // table, such as 0, gets the unknown-server text.
        auto it = texts.find(std::to_string(error.code));
        return it != texts.end() ? it->second : "未知服务器错误";
    }
    if (error.domain == kit::kURLErrorDomain || error.domain == kit::kHttpErrorDomain)
        return error.description;
    return "未知错误";
}

void dd_showHudTip(const kit::Error& error)
{
    // The text is the same one that dd_hudTip returns.
    kit::StatusOverlay::shared().showError(dd_hudTip(error));
}

} // namespace NSError
