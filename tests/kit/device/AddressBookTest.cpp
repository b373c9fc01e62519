#include "kit/device/AddressBook.h"

#include "DeviceTestSupport.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"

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
    EXPECT_EQ(future.wait_for(std::chrono::duration<double>(kit::testing::guardSeconds())), std::future_status::ready);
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
    EXPECT_EQ(people[1].compositeName, "Si Li") << "formed from the name's parts when the card has no FN";
    EXPECT_EQ(people[1].lastName, "Li");
    EXPECT_EQ(people[1].firstName, "Si");
}

// Each file is what a kind of phone or program exports, kept byte for byte.
TEST(AddressBook, ReadsTheBooksThatPhonesExport)
{
    struct Case {
        const char* file;
        std::vector<kit::Contact> people;
    };
    const std::vector<Case> cases = {
        // vCard 2.1 from Android (quoted-printable UTF-8 with soft breaks, a photo) and from a card
        // scanner (raw UTF-8, no FN, bare types); CRLF and a byte-order mark.
        {"android-and-scanner-2.1.vcf",
            {{"欧阳大山（郑州市绿源农业专业合作社）", "欧阳", "大山", {"138 0013 8000", "0371-6666-8888"}},
                {"赵六", "赵", "六", {}}, {"王建国", "王", "建国", {"(0371) 6555-1234", "+86 139 0000 2001"}},
                {"Dr. Maria Lopez", "Lopez", "Maria", {"+1 404 555 0100"}}}},
        // Apple's 3.0: two cards of one name, a name folded inside a character, groups, type lists,
        // escapes, a company card without a number; CRLF.
        {"apple-3.0.vcf",
            {{"张三", "张", "三", {"+86 138 0013 8000", "139-0000-1111"}}, {"张三", "张", "三", {"(0371) 6666-8888"}},
                {"欧阳大山 (河南省郑州市金水区绿源农业专业合作社理事长)", "欧阳", "大山", {"137 0000 3333"}},
                {"Liu Zhao, Jr.", "Zhao, Jr.", "Liu", {"+1 (404) 555-1212"}}, {"郑州种子站", "", "", {}}}},
        // 4.0: numbers as tel URIs, media types, quoted parameters holding ":" and ";"; LF and a
        // byte-order mark.
        {"rfc-4.0.vcf",
            {{"刘备", "刘", "备", {"+86-138-0013-8000", "+1-404-555-1212"}},
                {"关羽", "关", "羽", {"139-0000-1111", "(0371) 6666-8888"}}, {"张飞", "", "", {}}}},
    };
    for (const auto& c : cases) {
        std::filesystem::copy_file(kit::sourceFolder() / "tests/kit/device/vcards" / c.file,
            kit::LocalAddressBook::file(), std::filesystem::copy_options::overwrite_existing);
        kit::LocalAddressBook book;
        ASSERT_TRUE(requestAccessAndWait(book));
        EXPECT_EQ(book.people(), c.people) << c.file;
    }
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
