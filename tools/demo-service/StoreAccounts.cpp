// The accounts part of the store: numbers, SMS codes, registration, password reset, phone binding
// and social sign-in. Passwords and codes live only in Accounts; no answer or log line here carries one.
#include "tools/demo-service/Store.h"

#include "kit/foundation/Trim.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace demo {
namespace {

constexpr std::size_t kShortestPassword = 6;

std::string trimmedField(const Call& call, const std::string& name)
{
    auto it = call.params.find(name);
    return it == call.params.end() ? std::string() : kit::trimmingBlanksAndBreaks(it->second);
}

// A mainland mobile number: 1 and ten more digits.
bool isMobileNumber(const std::string& phone)
{
    return phone.size() == 11 && phone[0] == '1' &&
        std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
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

// The grant the platform issued with that secret (for that account, when one is named); none else.
const SocialGrant* issuedGrant(
    const Seed& data, const std::string& platform, const std::optional<std::string>& account, const std::string& secret)
{
    for (const SocialGrant& grant : data.socialGrants) {
        if (grant.platform == platform && (!account || grant.account == *account) && !secret.empty() &&
            grant.grant.size() == secret.size() && CRYPTO_memcmp(grant.grant.data(), secret.data(), secret.size()) == 0)
            return &grant;
    }
    return nullptr;
}

Reply codeRefusal(CodeCheck check)
{
    return failure(check == CodeCheck::Expired ? 100002 : 100003);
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
    if (!isMobileNumber(phone))
        return failure(1);
    const User* owner = data_.userWithPhone(phone);
    const CodePurpose purpose = viewer != 0 && (!owner || owner->id != viewer) ? CodePurpose::BindPhone
        : owner                                                                ? CodePurpose::ResetPassword
                                                                               : CodePurpose::Register;
    if (!accounts_.sendCode(phone, call.client, purpose, serviceTime()))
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
        return failure(100010);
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
        return failure(100010);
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
        return failure(100010);
    if (auto check = accounts_.takeCode(phone, CodePurpose::BindPhone, trimmedField(call, "code"), serviceTime());
        check != CodeCheck::Taken)
        return codeRefusal(check);
    user->phone = phone;
    accounts_.setPassword(user->id, password);
    endSessionsOf(user->id);
    return signedIn(*user);
}

// A WeChat code counts only as one the platform issued; it names the account it was issued for.
Reply Store::weixinSignIn(const Call& call, std::int64_t)
{
    const SocialGrant* grant = issuedGrant(data_, "weixin", std::nullopt, trimmedField(call, "code"));
    if (!grant)
        return failure(9);
    return signedIn(socialUser("weixin:" + grant->account, grant->name));
}

// A QQ access token counts only for the open id it was issued for.
Reply Store::qqSignIn(const Call& call, std::int64_t)
{
    std::string openId = trimmedField(call, "userip");
    auto info = kit::Value::parse(trimmedField(call, "info"), nullptr, false);
    if (openId.empty() || !info.is_object() || !info.contains("access_token") || !info["access_token"].is_string())
        return failure(1);
    const kit::Value& name = info.contains("nickname") ? info["nickname"] : kit::Value("");
    if (!name.is_string())
        return failure(1);
    const SocialGrant* grant = issuedGrant(data_, "qq", openId, info["access_token"].get<std::string>());
    if (!grant)
        return failure(9);
    const std::string nickname = name.get<std::string>();
    return signedIn(socialUser("qq:" + openId, nickname.empty() ? grant->name : nickname));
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
