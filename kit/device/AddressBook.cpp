/*
 * Serves the process-wide address book and a local one that reads contacts from a vCard file in
 * the data home once the "addressBook" permission is granted. current() and setCurrent() share one
 * slot, which makes a LocalAddressBook on first use. requestAccess asks the permission at once and
 * hands the answer to the given queue or else to the main loop. people() reads the whole file and
 * parses it.
 */
#include "kit/device/AddressBook.h"

#include "kit/device/Current.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"

#include <fstream>
#include <iterator>

namespace kit {
namespace {

Current<AddressBook>& slot()
{
    static Current<AddressBook> current([] { return std::make_shared<LocalAddressBook>(); });
    return current;
}

} // namespace

std::shared_ptr<AddressBook> AddressBook::current()
{
    return slot().get();
}

void AddressBook::setCurrent(std::shared_ptr<AddressBook> book)
{
    slot().set(std::move(book));
}

std::filesystem::path LocalAddressBook::file()
{
    return dataHome() / "contacts.vcf";
}

Authorization LocalAddressBook::authorizationStatus()
{
    return permission_.status();
}

void LocalAddressBook::requestAccess(std::function<void(bool granted)> done, DispatchQueue* queue)
{
    // Without a callback it returns before asking, so the permission is never asked.
    if (!done)
        return;
    bool granted = permission_.ask() == Authorization::Authorized;
    auto answer = [granted, done = std::move(done)] { done(granted); };
    if (queue)
        queue->async(std::move(answer));
    else
        RunLoop::main().post(std::move(answer));
}

std::vector<Contact> LocalAddressBook::people()
{
    if (authorizationStatus() != Authorization::Authorized)
        return {};
    std::ifstream in(file(), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseVCards(text);
}

} // namespace kit
