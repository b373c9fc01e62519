#pragma once
// Notices the system posts to the whole app on the default notification centre.
namespace kit {

// The system is short of memory: drop what can be made again.
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
// The device was turned.
inline constexpr const char* DeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

} // namespace kit
