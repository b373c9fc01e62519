#pragma once
// The address book. The local phone keeps it as vCard text (VCard.h) in $TILLORA_HOME/contacts.vcf;
// access follows the "addressBook" section of device.json (Permission.h).
#include "kit/device/Permission.h"
#include "kit/device/VCard.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class DispatchQueue;

class AddressBook {
public:
    static std::shared_ptr<AddressBook> current();
    static void setCurrent(std::shared_ptr<AddressBook> book);

    virtual ~AddressBook() = default;

    virtual Authorization authorizationStatus() = 0;
    // Asks for access. The answer arrives on the main loop, or on `queue` when one is given: a caller
    // that waits for it on the main thread, as the phone's own address book allows, must give one.
    virtual void requestAccess(std::function<void(bool granted)> done, DispatchQueue* queue = nullptr) = 0;
    // The people in the book's order; none without access.
    virtual std::vector<Contact> people() = 0;
};

class LocalAddressBook : public AddressBook {
public:
    static std::filesystem::path file();

    Authorization authorizationStatus() override;
    void requestAccess(std::function<void(bool granted)> done, DispatchQueue* queue = nullptr) override;
    std::vector<Contact> people() override;

private:
    Permission permission_{"addressBook"};
};

} // namespace kit
