#pragma once
// The QQ client on the phone, as far as the app asks of it: whether it is installed. Sign-in itself
// goes through the share library (Share.h). The local phone reads {"qq": {"installed": false}} from
// device.json; without the entry QQ counts as installed.
namespace kit::QQApi {

bool isQQInstalled();

} // namespace kit::QQApi
