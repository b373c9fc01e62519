/*
 * Tests parseVCards on hand-written texts, each paired with the contacts expected in order:
 * composite name, last name, first name and phone numbers. The cases cover line endings, letter
 * case, folded lines joined even inside a character, escapes, grouped properties, quoted
 * parameters, a byte-order mark, tel URIs, quoted-printable text, names formed from their parts, a
 * card cut off at the end and text with no cards.
 */
#include "kit/device/VCard.h"

#include "DeviceTestSupport.h"

#include <gtest/gtest.h>

using kit::Contact;

TEST(VCard, ReadsNamesAndNumbersOfEachCard)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<Contact> people;
    };
    // Some expectations are easy to miss: an empty FN is replaced by a later non-empty FN; empty
    // TEL values are skipped; lines outside BEGIN and END are ignored; the space after a
    // quoted-printable soft break stays as a space, and the unfinished escape =2x stays as text.
    const std::vector<Case> cases = {
        {"Chinese names in UTF-8, several numbers in order",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nN:张;三;;;\r\nTEL;TYPE=CELL:138 0013 8000\r\n"
            "TEL;TYPE=HOME:(0371) 6666-8888\r\nEND:VCARD\r\n",
            {{"张三", "张", "三", {"138 0013 8000", "(0371) 6666-8888"}}}},
        {"two cards, LF line ends, lower-case names",
            "begin:vcard\nfn:Li Si\nn:Li;Si\ntel:+86 139-0000-1111\nend:vcard\nBEGIN:VCARD\nFN:王五\nEND:VCARD\n",
            {{"Li Si", "Li", "Si", {"+86 139-0000-1111"}}, {"王五", "", "", {}}}},
        {"folded lines join, even inside a character",
            "BEGIN:VCARD\r\nFN:欧阳\xE5\r\n \xA4\xA7\xE5\xB1\xB1\r\nTEL:1380013\r\n\t8001\r\nEND:VCARD\r\n",
            {{"欧阳大山", "", "", {"13800138001"}}}},
        {"escapes in texts, a structured name with an escaped semicolon",
            "BEGIN:VCARD\nFN:Zhao\\, Liu\\nFarm\nN:Zhao\\;Qian;Liu;;;\nEND:VCARD\n",
            {{"Zhao, Liu\nFarm", "Zhao;Qian", "Liu", {}}}},
        {"grouped properties, quoted parameters holding a colon, empty numbers skipped",
            "BEGIN:VCARD\nitem1.TEL;TYPE=\"cell:main\":13900000000\nTEL:\nitem2.FN:Group Name\nEND:VCARD\n",
            {{"Group Name", "", "", {"13900000000"}}}},
        {"byte-order mark, lines outside cards and unknown properties ignored",
            "\xEF\xBB\xBFTEL:999\nBEGIN:VCARD\nEMAIL:a@b.c\nORG:Farm\nFN:周八\nEND:VCARD\nFN:stray\n",
            {{"周八", "", "", {}}}},
        {"a number written as a tel URI keeps the number alone, its escapes undone",
            "BEGIN:VCARD\nVERSION:4.0\nTEL;VALUE=uri:TEL:+86%20138%200013%208000;ext=12\nEND:VCARD\n",
            {{"", "", "", {"+86 138 0013 8000"}}}},
        {"quoted-printable with lower-case hex, an unfinished escape and a literal space after a soft break",
            "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:=e5=bc=a0=\n =E4=B8=89=2x\nTEL:1\nEND:VCARD\n",
            {{"张 三=2x", "", "", {"1"}}}},
        {"a name formed from its parts: given name first for Latin, family name first without spaces for Chinese",
            "BEGIN:VCARD\nN:Lopez;Maria;Ana;Dr.;Jr.\nEND:VCARD\nBEGIN:VCARD\nN:欧阳;大山\nEND:VCARD\n"
            "BEGIN:VCARD\nN:;;;;\nEND:VCARD\nBEGIN:VCARD\nFN:\nN:Li;\nFN:李\nEND:VCARD\n",
            {{"Dr. Maria Ana Lopez Jr.", "Lopez", "Maria", {}}, {"欧阳大山", "欧阳", "大山", {}}, {"", "", "", {}},
                {"李", "Li", "", {}}}},
        {"a card cut off at the end keeps what it had", "BEGIN:VCARD\nFN:陈七\nTEL:137", {{"陈七", "", "", {"137"}}}},
        {"no cards at all", "hello\n\nworld", {}},
    };
    // Each case parses its whole text afresh, and the failure message names the case.
    for (const auto& c : cases)
        EXPECT_EQ(kit::parseVCards(c.text), c.people) << c.what;
}
