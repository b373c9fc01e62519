// The accounts part of the store: numbers, SMS codes, registration, password reset, phone binding
// and social sign-in. Passwords and codes live only in Accounts; no answer or log line here carries one.
#include "tools/demo-service/Store.h"

#include "kit/foundation/Trim.h"

#include <algorithm>

namespace demo {
namespace {

constexpr std::size_t kShortestPassword = 6;

std::string trimmedField(const Call& call, const std::string& name)
{
    auto it = call.params.find(name);
    return it == call.params.end() ? std::string() : kit::trimmingBlanksAndBreaks(it->second);
}

bool acceptablePassword(const std::string& password)
{
    return password.size() >= kShortestPassword;
}

// "农友" and the number's last four digits.
std::string nameForPhone(const std::string& phone)
{
    return "农友" + phone.substr(phone.size() > 4 ? phone.size() - 4 : 0);
}

Reply codeRefusal(CodeCheck check)
{
    return failure(check == CodeCheck::Expired ? 100002 : 100301);
}

} // namespace

std::optional<std::string> Store::lastSmsCode(const std::string& phone)
{
    std::lock_guard lock(mutex_);
    return accounts_.lastCode(phone);
}

void Store::hidePasswords()
{
    for (User& user : data_.users) {
        if (!user.password.empty())
            accounts_.setPassword(user.id, user.password);
        user.password.clear();
    }
}

User& Store::addUser(const std::string& phone, const std::string& name)
{
    std::int64_t largest = 0;
    for (const User& user : data_.users)
        largest = std::max(largest, user.id);
    User user;
    user.id = largest + 1;
    user.phone = phone;
    user.name = name;
    data_.users.push_back(std::move(user));
    return data_.users.back();
}

Reply Store::signedIn(const User& user, std::int64_t viewer)
{
    Reply reply;
    reply.payload = {{"userinfo", people::profileJSON(viewpoint(user.id), follows_, user)}};
    if (viewer != user.id)
        reply.cookieToken = newSession(user.id);
    return reply;
}

Reply Store::checkPhone(const Call& call, std::int64_t)
{
    std::string phone = trimmedField(call, "phone");
    if (phone.empty())
        return failure(1);
    if (data_.userWithPhone(phone))
        return failure(100101);
    return {};
}

// The request names no purpose, so the code gets the one the number and the session allow: a new
// number registers, or is bound by a signed-in user; a number with an account resets its password
// (signed in as its owner: the password manager's change).
Reply Store::smsCode(const Call& call, std::int64_t viewer)
{
    std::string phone = trimmedField(call, "phone");
    if (phone.empty())
        return failure(1);
    const User* owner = data_.userWithPhone(phone);
    const CodePurpose purpose = viewer != 0 && (!owner || owner->id != viewer) ? CodePurpose::BindPhone
        : owner                                                                ? CodePurpose::ResetPassword
                                                                               : CodePurpose::Register;
    if (!accounts_.sendCode(phone, purpose, serviceTime()))
        return failure(100303);
    return {};
}

Reply Store::registration(const Call& call, std::int64_t)
{
    std::string phone = trimmedField(call, "phone");
    std::string password = trimmedField(call, "pwd");
    if (phone.empty())
        return failure(1);
    if (data_.userWithPhone(phone))
        return failure(100101);
    if (!acceptablePassword(password))
        return failure(100302);
    if (auto check = accounts_.takeCode(phone, CodePurpose::Register, trimmedField(call, "code"), serviceTime());
        check != CodeCheck::Taken)
        return codeRefusal(check);
    User& user = addUser(phone, nameForPhone(phone));
    accounts_.setPassword(user.id, password);
    return signedIn(user);
}

Reply Store::resetPassword(const Call& call, std::int64_t viewer)
{
    std::string phone = trimmedField(call, "phone");
    std::string password = trimmedField(call, "newpwd");
    const User* user = data_.userWithPhone(phone);
    if (!user)
        return failure(100603);
    if (!acceptablePassword(password))
        return failure(100302);
    if (auto check = accounts_.takeCode(phone, CodePurpose::ResetPassword, trimmedField(call, "code"), serviceTime());
        check != CodeCheck::Taken)
        return codeRefusal(check);
    accounts_.setPassword(user->id, password);
    // Whoever knew the old password is signed out; a signed-in user changing it keeps this session.
    endSessionsOf(user->id, viewer == user->id ? call.token : std::string());
    return signedIn(*user, viewer);
}

Reply Store::bindPhone(const Call& call, std::int64_t viewer)
{
    std::string phone = trimmedField(call, "phone");
    std::string password = trimmedField(call, "pwd");
    User* user = data_.user(viewer);
    if (!user || phone.empty())
        return failure(1);
    if (const User* owner = data_.userWithPhone(phone); owner && owner->id != viewer)
        return failure(100101);
    if (!acceptablePassword(password))
        return failure(100302);
    if (auto check = accounts_.takeCode(phone, CodePurpose::BindPhone, trimmedField(call, "code"), serviceTime());
        check != CodeCheck::Taken)
        return codeRefusal(check);
    user->phone = phone;
    accounts_.setPassword(user->id, password);
    endSessionsOf(user->id);
    return signedIn(*user);
}

// The simulated phone has one WeChat account: every approved code signs it in.
Reply Store::weixinSignIn(const Call& call, std::int64_t)
{
    if (trimmedField(call, "code").empty())
        return failure(1);
    return signedIn(socialUser("weixin", "微信农友"));
}

Reply Store::qqSignIn(const Call& call, std::int64_t)
{
    std::string openId = trimmedField(call, "userip");
    auto info = kit::Value::parse(trimmedField(call, "info"), nullptr, false);
    if (openId.empty() || !info.is_object() || !info.contains("access_token"))
        return failure(1);
    const kit::Value& name = info.contains("nickname") ? info["nickname"] : kit::Value("");
    if (!name.is_string())
        return failure(1);
    const std::string nickname = name.get<std::string>();
    return signedIn(socialUser("qq:" + openId, nickname.empty() ? "QQ农友" : nickname));
}

const User& Store::socialUser(const std::string& account, const std::string& name)
{
    auto found = socialAccounts_.find(account);
    if (found != socialAccounts_.end())
        if (const User* user = data_.user(found->second))
            return *user;
    User& user = addUser("", name);
    socialAccounts_[account] = user.id;
    return user;
}

} // namespace demo
