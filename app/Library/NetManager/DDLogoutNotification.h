#pragma once
// Posted (no object) by DDUserManager::logout once the service accepted the sign-out. It sits here,
// below the user manager, because the request layer hears it too (it empties the response cache).
inline constexpr const char* kNotificatinLogoutSuccess = "kNotificatinLogoutSuccess";
