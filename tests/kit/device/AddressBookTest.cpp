#include "kit/device/AddressBook.h"

#include "DeviceTestSupport.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

// Waits for the access answer the way the address-book screen does: blocking the main thread, the
// answer coming on a queue it names.
bool requestAccessAndWait(kit::AddressBook& book)
{
    std::promise<bool> answer;
    book.requestAccess([&](bool granted) { answer.set_value(granted); }, &kit::DispatchQueue::global());
    auto future = answer.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return future.get();
}

const char* kTwoPeople =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nN:张;三;;;\r\nTEL:138 0013 8000\r\n"
    "TEL:+86 139-0000-1111\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Li;Si;;;\r\nEND:VCARD\r\n";

} // namespace

TEST(AddressBook, GrantedAccessReadsThePeopleOfTheContactsFile)
{
    writeFile(kit::LocalAddressBook::file(), kTwoPeople);
    kit::LocalAddressBook book;
    EXPECT_TRUE(requestAccessAndWait(book)) << "the answer arrives while the main thread waits";
    auto people = book.people();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].compositeName, "张三");
    EXPECT_EQ(people[0].phones, (std::vector<std::string>{"138 0013 8000", "+86 139-0000-1111"}));
    EXPECT_EQ(people[1].compositeName, "");
    EXPECT_EQ(people[1].lastName, "Li");
    EXPECT_EQ(people[1].firstName, "Si");
}

TEST(AddressBook, RefusedAccessYieldsNobody)
{
    writeFile(kit::LocalAddressBook::file(), kTwoPeople);
    struct Case {
        const char* authorization;
        const char* answer;
        bool granted;
    };
    for (auto c : {Case{"denied", "authorized", false}, Case{"restricted", "authorized", false},
             Case{"notDetermined", "denied", false}, Case{"notDetermined", "authorized", true},
             Case{"granted", "denied", true}}) {
        writeDeviceJson({{"addressBook", {{"authorization", c.authorization}, {"answer", c.answer}}}});
        kit::LocalAddressBook book;
        EXPECT_EQ(requestAccessAndWait(book), c.granted) << c.authorization << " / " << c.answer;
        EXPECT_EQ(book.people().size(), c.granted ? 2u : 0u) << c.authorization << " / " << c.answer;
    }
}

TEST(AddressBook, NoContactsFileIsAnEmptyBook)
{
    std::filesystem::remove(kit::LocalAddressBook::file());
    kit::LocalAddressBook book;
    EXPECT_TRUE(requestAccessAndWait(book));
    EXPECT_TRUE(book.people().empty());
}

TEST(AddressBook, WithoutAQueueTheAnswerComesOnTheMainLoop)
{
    auto& loop = kit::RunLoop::main();
    kit::LocalAddressBook book;
    std::optional<bool> granted;
    bool onMain = false;
    book.requestAccess([&](bool answer) {
        granted = answer;
        onMain = loop.isCurrentThread();
    });
    EXPECT_FALSE(granted) << "not before the loop's turn";
    loop.runUntilIdle();
    ASSERT_TRUE(granted);
    EXPECT_TRUE(*granted);
    EXPECT_TRUE(onMain);
}
