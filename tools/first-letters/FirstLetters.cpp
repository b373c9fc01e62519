// Writes the first-letter table of the address book's text helpers as C++ to the file named: for
// every character from U+4E00 to U+9FA5, the lower-case initial of its Mandarin reading as ICU's
// Han-Latin transliteration gives it, with a few rows fixed by hand on top.
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr char32_t kFirst = 0x4E00;
constexpr char32_t kLast = 0x9FA5;

// Rows fixed by hand. ICU reads every character of the range but ten Japanese-made ones: the metric
// units take the initial of their Chinese names (兙 shíkè, 兡 bǎikè, 嗧 jiālún, 瓧 shíwǎ, 瓰 fēnwǎ,
// 瓱 máowǎ, 瓼 bǎiwǎ, 甅 líwǎ); 桛 and 烪, which have no Mandarin reading, are read by their right
// parts (卡 kǎ, 关 guān). The others are rows the table has always had.
constexpr std::pair<char32_t, char> kFixedRows[] = {
    {0x4E00, 'y'},
    {0x4E01, 'd'},
    {0x4E03, 'q'},
    {0x4E07, 'w'},
    {0x4E09, 's'},
    {0x4E0D, 'b'},
    {0x4E1C, 'd'},
    {0x9FA4, 'x'},
    {0x9FA5, 'y'},
    {0x5159, 's'},
    {0x5161, 'b'},
    {0x55E7, 'j'},
    {0x685B, 'k'},
    {0x70EA, 'g'},
    {0x74E7, 's'},
    {0x74F0, 'f'},
    {0x74F1, 'm'},
    {0x74FC, 'b'},
    {0x7505, 'l'},
};

// '#' when ICU has no Latin reading for the character.
char readInitial(icu::Transliterator& latin, char32_t character)
{
    icu::UnicodeString text(static_cast<UChar32>(character));
    latin.transliterate(text);
    if (text.isEmpty() || text[0] < u'a' || text[0] > u'z')
        return '#';
    return static_cast<char>(text[0]);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tillora-first-letters OUTPUT.cpp\n");
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> latin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "first-letters: no Han-Latin transliteration in ICU: %s\n", u_errorName(status));
        return 1;
    }
    std::string table;
    for (char32_t character = kFirst; character <= kLast; ++character)
        table += readInitial(*latin, character);
    for (auto [character, letter] : kFixedRows)
        table[character - kFirst] = letter;
    if (auto unread = table.find('#'); unread != std::string::npos) {
        std::fprintf(stderr, "first-letters: no reading for U+%04X\n", unsigned(kFirst + unread));
        return 1;
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made at build time by tools/first-letters from ICU's Han-Latin transliteration.\n"
        << "extern const char kChineseFirstLetters[];\n"
        << "const char kChineseFirstLetters[] =\n";
    for (std::size_t at = 0; at < table.size(); at += 100)
        out << "    \"" << table.substr(at, 100) << "\"\n";
    out << "    ;\n";
    return out.good() ? 0 : 1;
}
