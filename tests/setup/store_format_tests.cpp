// The settings file's text format: a file as earlier versions of the game wrote it reads the
// same, values the game writes are spelt as they always were, and the format's other spellings
// (comments, quotes, lists, escapes, line ends) read as a hand-edited file means them.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/inifile.h"
#include "support.h"

namespace {

// Hands back the stored text, or the marker <missing> when storeRead reports no value, so that a
// value stored as an empty string, such as Die Color4, stays distinct from one that is not there.
std::string read(const char* key, const char* name) {
    std::string out;
    return plat::storeRead(key, name, out) ? out : std::string("<missing>");
}

// Backslashes separate the levels of a key. In the file the first level becomes the section
// heading and the rest is written in front of each value name.
const char* const mainKey = "Software\\Veltrix Software\\Quorvane Dice";
const char* const awardsKey = "Software\\Veltrix Software\\Quorvane Dice\\Awards";

// Written by the game's earlier store (the toolkit's INI writer) from the values of
// earlierValues below: sorted keys, percent-encoded names, award holder keys encoded twice.
const std::string earlierFile =
    R"([General]
top=top level

[%General]
g=general group

[Software]
Veltrix%20Software\Quorvane%20Dice\Awards\%252500\Biggest%20Bust=check-4
Veltrix%20Software\Quorvane%20Dice\Awards\%25252E.dot\Breakout=check-3
Veltrix%20Software\Quorvane%20Dice\Awards\50%252525%20%22Ace%22\High%20Score=check-1
Veltrix%20Software\Quorvane%20Dice\Awards\High%20Score%20Name=50% \"Ace\"
Veltrix%20Software\Quorvane%20Dice\Awards\High%20Score%20Value=12345
Veltrix%20Software\Quorvane%20Dice\Awards\J%C3%B6rg\Most%20Rolls=check-2
Veltrix%20Software\Quorvane%20Dice\Awards\a%25255Cb%25252Fc\Come%20From%20Behind=check-5
Veltrix%20Software\Quorvane%20Dice\Build=1027
Veltrix%20Software\Quorvane%20Dice\Die%20Color1=@@at start
Veltrix%20Software\Quorvane%20Dice\Die%20Color2=@ByteArray(\xff\xfe bytes\x1\x31)
Veltrix%20Software\Quorvane%20Dice\Die%20Color3="line\nbreak\ttab\\back\x1\x61,b=c"
Veltrix%20Software\Quorvane%20Dice\Die%20Color4=
Veltrix%20Software\Quorvane%20Dice\Game=20000
Veltrix%20Software\Quorvane%20Dice\Player=J)"
    "\xc3\xb6"
    R"(rg
Veltrix%20Software\Quorvane%20Dice\Server=" host;name "

[Top]
%25=empty name
x%257Fy\b=del
)";

// One stored value as a caller of the store sees it: the key path and value name before any
// encoding, and the text after all decoding.
struct Value {
    std::string key;
    std::string name;
    std::string text;
};

// This table and earlierFile must change together: its 19 values and the four headings are exactly
// the non-empty lines of that file. A percent sign or a 0x7f byte in a name is escaped once before
// the file's own encoding, so the holder %00 becomes %2500 and then %252500, while a blank becomes
// just %20. An empty value name is stored as %25. An empty key goes under [General], so a key
// really called General needs [%General]. Some literals are split after \x01 because C++ would
// take a following 1 or a as another hex digit.
const std::vector<Value> earlierValues = {
    {mainKey, "Build", "1027"},
    {mainKey, "Player", "J\xc3\xb6rg"},
    {mainKey, "Server", " host;name "},
    {mainKey, "Game", "20000"},
    {awardsKey, "High Score Name", "50% \"Ace\""},
    {awardsKey, "High Score Value", "12345"},
    // award check entries under the encoded holder names (awardHolderKeyName)
    {std::string(awardsKey) + "\\50%25 \"Ace\"", "High Score", "check-1"},
    {std::string(awardsKey) + "\\J\xc3\xb6rg", "Most Rolls", "check-2"},
    {std::string(awardsKey) + "\\%2E.dot", "Breakout", "check-3"},
    {std::string(awardsKey) + "\\%00", "Biggest Bust", "check-4"},
    {std::string(awardsKey) + "\\a%5Cb%2Fc", "Come From Behind", "check-5"},
    {mainKey, "Die Color1", "@at start"},
    {mainKey, "Die Color2",
     "\xff\xfe bytes\x01"
     "1"},
    {mainKey, "Die Color3",
     "line\nbreak\ttab\\back\x01"
     "a,b=c"},
    {mainKey, "Die Color4", ""},
    {"Top", "", "empty name"},
    {"", "top", "top level"},
    {"General", "g", "general group"},
    {"Top\\x\x7fy", "b", "del"},
};

// Splits at newlines and drops empty lines, so the blank lines between sections never count in a
// comparison.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

// Reads every value from the untouched file first, then changes one value and checks both the
// meaning and the spelling of what remains. Both halves are needed, since a rewrite could keep all
// values readable and still spell their lines differently.
TEST(StoreFormat, AFileOfEarlierVersionsReadsTheSame) {
    TempSettings t;
    writeFile(t.file(), earlierFile);
    for (const Value& v : earlierValues)
        EXPECT_EQ(read(v.key.c_str(), v.name.c_str()), v.text) << v.key << " / " << v.name;
    EXPECT_TRUE(plat::storeKeyExists(awardsKey));
    // No line of the file names this key by itself; it exists only because a value, Most Rolls,
    // lies below it.
    EXPECT_TRUE(plat::storeKeyExists((std::string(awardsKey) + "\\J\xc3\xb6rg").c_str()));
    EXPECT_FALSE(plat::storeKeyExists((std::string(awardsKey) + "\\Nobody").c_str()));

    // A write keeps every other value and the spelling of every other line.
    ASSERT_TRUE(plat::storeWrite(mainKey, "Game", "5000"));
    EXPECT_EQ(read(mainKey, "Game"), "5000");
    // Game is left out because the write has just changed it from 20000 to 5000.
    for (const Value& v : earlierValues)
        if (v.name != "Game") {
            EXPECT_EQ(read(v.key.c_str(), v.name.c_str()), v.text) << v.name;
        }
    // Lines are compared as a set, so their order may change. This finds lines that are new or
    // respelt; a lost value is found by the reads above.
    std::set<std::string> before;
    for (const std::string& line : linesOf(earlierFile)) before.insert(line);
    for (const std::string& line : linesOf(readFile(t.file())))
        if (line.find("Quorvane%20Dice\\Game=") == std::string::npos) {
            EXPECT_TRUE(before.count(line)) << line;
        }
}

// Every value the game writes is spelt as the earlier store spelt it, so a file stays readable
// by an earlier version of the game too.
TEST(StoreFormat, ValuesAreSpeltAsBefore) {
    TempSettings t;
    // The table's order is not the file's sorted order, which is why the lines are again looked up
    // in a set below.
    for (const Value& v : earlierValues)
        ASSERT_TRUE(plat::storeWrite(v.key.c_str(), v.name.c_str(), v.text.c_str()));
    std::set<std::string> earlier;
    for (const std::string& line : linesOf(earlierFile)) earlier.insert(line);
    std::vector<std::string> lines = linesOf(readFile(t.file()));
    // The membership check alone would accept a file with too few lines, so the count has to match
    // as well.
    EXPECT_EQ(lines.size(), earlier.size());
    for (const std::string& line : lines) EXPECT_TRUE(earlier.count(line)) << line;
    for (const Value& v : earlierValues)
        EXPECT_EQ(read(v.key.c_str(), v.name.c_str()), v.text) << v.name;
}

// The format's spellings a person editing the file may use, each as one file holding the value
// Main\v (or not).
TEST(StoreFormat, OtherSpellingsReadAsMeant) {
    // The whole text of a settings file and what read() should give for Main\v; what only labels a
    // failure.
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    // Has to be the same text as the marker read() returns.
    const std::string missing = "<missing>";
    // In the escapes case \x41 is A, octal \102 is 66 and so B, and the unknown \q adds nothing.
    // An escape above 0x7f names a character, not a byte: \xe9 comes back as the two UTF-8 bytes
    // c3 a9. The byte array's expected text is built with an explicit length of 3, since a plain
    // literal would end at its NUL.
    const Case cases[] = {
        {"plain", "[Main]\nv=x\n", "x"},
        {"a leading byte-order mark", "\xEF\xBB\xBF[Main]\nv=x\n", "x"},
        {"line ends of another system", "[Main]\r\nv=x\r\n", "x"},
        {"blanks around", "  [Main]  \n  v  =  x  \n", "x"},
        {"comment lines and a comment after the value",
         "; made by hand\n[Main]\n;v=no\nv=x ; not this\n", "x"},
        {"quoted, with blanks and separators", "[Main]\nv=\" a;b,c=d \"\n", " a;b,c=d "},
        {"a list reads joined", "[Main]\nv=a, b ,c\n", "a,b,c"},
        {"escapes", "[Main]\nv=\\x41\\102\\t\\\"\\\\\\q\n", "AB\t\"\\"},
        {"an escape above one byte", "[Main]\nv=\\xe9\n", "\xc3\xa9"},
        {"a line carried on", "[Main]\nv=ab\\\ncd\n", "abcd"},
        {"a quoted line break", "[Main]\nv=\"ab\ncd\"\n", "ab\ncd"},
        {"the last of two lines wins", "[Main]\nv=old\n[Other]\nw=1\n[Main]\nv=x\n", "x"},
        {"a key escaped another way", "[M%61in]\n%76=x\n", "x"},
        {"a key escaped with %U", "[Main]\n%U0076=x\n", "x"},
        {"a section named in lower case is another key", "[main]\nv=x\n", missing},
        {"a key written from the top level", "[General]\nMain\\v=x\n", "x"},
        {"keys before any section", "Main\\v=x\n", "x"},
        {"a byte array", "[Main]\nv=@ByteArray(x\\0y)\n", std::string("x\0y", 3)},
        {"an empty value", "[Main]\nv=\n", ""},
        {"a doubled @", "[Main]\nv=@@x\n", "@x"},
        {"a single @ that names no form", "[Main]\nv=@x\n", "@x"},
        {"the invalid form", "[Main]\nv=@Invalid()\n", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh TempSettings for each case keeps one file's values from reaching the next.
        TempSettings t;
        writeFile(t.file(), c.file);
        EXPECT_EQ(read("Main", "v"), c.expected);
    }
}

namespace {

// A random file of the format's pieces: sections spelt several ways, keys with escapes, values
// quoted, listed, escaped and carried over lines, comments, blank lines and both line ends.
std::string randomFile(std::mt19937& rng) {
    // The list must not be empty, or size() - 1 would wrap round to a huge index.
    auto pick = [&rng](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    // Some headings name the same section in different spellings: %66 is f, so [So%66tware] is
    // [Software] again, and values of one section can end up spread over the file.
    const std::vector<std::string> heads = {"[Software]",   "[General]", "[%General]", "[]",
                                            "[So%66tware]", " [Top] ",   "[a b]",      "[main]"};
    // Includes escapes that cannot be decoded, such as %zz, next to valid ones such as %U0041,
    // which is A.
    const std::vector<std::string> keys = {
        "v", "Veltrix%20Software\\Game", "%25", "a\\b", "x y", "%U0041", "%zz", "\"q=k\"", "K%5C",
        "k "};
    // Some pieces reach past their own line: the value ending in a lone backslash can carry on
    // into whatever piece follows it, and others hold a line break themselves.
    const std::vector<std::string> values = {"1",
                                             "",
                                             " spaced ",
                                             "\"a;b\"",
                                             "a, b",
                                             "\\x41\\102",
                                             "@@x",
                                             "@x",
                                             "@ByteArray(\\xff)",
                                             "x ; note",
                                             "ab\\\ncd",
                                             "\"line\nbreak\"",
                                             "\\q\\",
                                             "J\xc3\xb6rg",
                                             "\\0\\0",
                                             "\"\"",
                                             "\xff\xfe"};
    const std::vector<std::string> ends = {"\n", "\r\n", "\n\n", "\r"};
    std::string file;
    int lines = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 0; i < lines; ++i) {
        // Of ten equally likely kinds, 0 gives a heading, 1 a comment and the other eight a key
        // with a value, where kind 2 puts blanks around the equals sign.
        int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind == 0)
            file += pick(heads);
        else if (kind == 1)
            file += "; a comment";
        else
            file += pick(keys) + (kind == 2 ? " = " : "=") + pick(values);
        file += pick(ends);
    }
    return file;
}

}  // namespace

// Whatever a good file holds and however it is spelt, a write changes its one value and reads
// every other back as before; a damaged or mangled file is refused without harm.
TEST(StoreFormat, RandomFilesKeepEveryOtherValueThroughAWrite) {
    // The fixed seed repeats the same files on each run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 rng(1027);
    int good = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string file = randomFile(rng);
        // Every fourth file, 1000 of the 4000, has up to three bytes overwritten in place; its
        // length stays the same.
        if (round % 4 == 3) {  // a few bytes changed at random
            for (int k = 0; k < 3 && !file.empty(); ++k)
                file[std::uniform_int_distribution<size_t>(0, file.size() - 1)(rng)] =
                    static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        }
        plat::ini::Document doc;
        // For a refused file it is enough that parse returns; there is nothing to write back.
        if (plat::ini::parse(file, doc) != plat::ini::ParseResult::Good) continue;
        ++good;
        // Keyed by name, so a key that appears on several lines is held once, with the value
        // lookup settles on. A listed key whose lookup fails is noted as <absent> and must still
        // be so after the write.
        std::map<std::string, std::string> before;
        for (const auto& e : doc.entries) {
            std::string v;
            before[e.key] = plat::ini::lookup(doc, e.key, v) ? v : "<absent>";
        }
        // Odd rounds, and files without entries, add a new key; the other rounds overwrite an
        // existing one. Round 6 with four entries takes entry 2, round 7 adds. Testing for no
        // entries first also keeps the remainder from dividing by zero.
        std::string key = doc.entries.empty() || round % 2
                              ? plat::ini::storedKey("Software\\New Key", "v")
                              : doc.entries[round % doc.entries.size()].key;
        // Holds a line break, quotes, a semicolon and a blank, which would end or alter the value
        // if they were written out bare.
        const std::string text = "new\n\"value\"; @x";
        std::string written = plat::ini::serialise(doc, key, text);
        plat::ini::Document again;
        // Parsed into a second document, so the checks below see only what the written text says
        // and nothing left over in doc.
        ASSERT_EQ(plat::ini::parse(written, again), plat::ini::ParseResult::Good)
            << file << "\n--\n"
            << written;
        std::string v;
        ASSERT_TRUE(plat::ini::lookup(again, key, v)) << key << "\n" << file << "\n--\n" << written;
        EXPECT_EQ(v, text);
        for (const auto& [k, old] : before) {
            if (k == key) continue;
            std::string now;
            EXPECT_EQ(plat::ini::lookup(again, k, now) ? now : "<absent>", old) << k << "\n"
                                                                                << file << "\n--\n"
                                                                                << written;
        }
    }
    // Refused files skip all the checks, so without this floor the test could pass while hardly
    // testing a write.
    EXPECT_GT(good, 1000);
}
