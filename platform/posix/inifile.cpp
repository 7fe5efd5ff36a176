// The settings file's text format: our own small reader and writer, byte for byte compatible
// with the files earlier versions of the game wrote.
#include "platform/posix/inifile.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace plat::ini {

namespace {

const char hexUpper[] = "0123456789ABCDEF";

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isTrimSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isTrimSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isTrimSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// A key component or value name as one component of a stored key: '/' and '\' would read as
// separators, so those (with '%' itself and control bytes) are percent-encoded; the empty name
// becomes "%", which no encoding of a real name produces.
void appendComponent(std::string& out, const char* begin, const char* end) {
    if (begin == end) {
        out += '%';
        return;
    }
    for (const char* p = begin; p != end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '%' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += hexUpper[c >> 4];
            out += hexUpper[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// A code unit of a decoded text: an escape's value, or a raw byte of the file at or above 0x80
// (marked, since several of those may spell one character).
constexpr uint32_t rawByte = 0x10000000u;

void appendUtf8(std::string& out, uint32_t u) {
    if (u & rawByte) {
        out += static_cast<char>(u & 0xFF);
    } else if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
        out += '?';  // half of a pair: no character of its own
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

using Units = std::vector<uint32_t>;

bool startsWith(const Units& u, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (u.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (u[i] != static_cast<unsigned char>(prefix[i])) return false;
    return true;
}

// Values of the typed forms a toolkit writes: never text, and never turned into anything else.
bool isTypedForm(const Units& u) {
    if (u.empty() || u.back() != ')') return false;
    static const char* const forms[] = {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("};
    for (const char* f : forms)
        if (startsWith(u, f)) return true;
    return false;
}

void chopTrailingSpaces(Units& s, size_t limit) {
    while (s.size() > limit && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
}

// Undoes the value escapes: quotes, backslash escapes (named, \x hex, octal, line joins) and,
// outside quotes, commas that separate the items of a list.
bool unescapeValue(std::string_view str, Units& current, std::vector<Units>& list) {
    static const char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool currentQuoted = false;
    size_t i = 0;
    const size_t n = str.size();
    auto skipSpaces = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t')) ++i;
    };
    skipSpaces();
    size_t chopLimit = current.size();
    while (i < n) {
        char ch = str[i];
        if (ch == '\\') {
            ++i;
            if (i >= n) break;
            ch = str[i++];
            bool named = false;
            for (const auto& e : escapeCodes) {
                if (ch == e[0]) {
                    current.push_back(static_cast<unsigned char>(e[1]));
                    named = true;
                    break;
                }
            }
            if (named) {
                chopLimit = current.size();
                continue;
            }
            if (ch == 'x') {
                if (i < n && hexDigit(str[i]) >= 0) {
                    uint16_t v = 0;
                    while (i < n && hexDigit(str[i]) >= 0)
                        v = static_cast<uint16_t>((v << 4) + hexDigit(str[i++]));
                    current.push_back(v);
                }
            } else if (ch >= '0' && ch <= '7') {
                uint16_t v = static_cast<uint16_t>(ch - '0');
                while (i < n && str[i] >= '0' && str[i] <= '7')
                    v = static_cast<uint16_t>((v << 3) + (str[i++] - '0'));
                current.push_back(v);
            } else if (ch == '\n' || ch == '\r') {
                // a line joined to the next; "\r\n" and "\n\r" count as one line end
                if (i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != ch) ++i;
            }
            // any other escaped character is dropped with its backslash
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                chopLimit = current.size();
            }
        } else if (ch == ',' && !inQuotes) {
            if (!currentQuoted) chopTrailingSpaces(current, chopLimit);
            isList = true;
            list.push_back(std::move(current));
            current.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            unsigned char c = static_cast<unsigned char>(ch);
            current.push_back(c < 0x80 ? c : (rawByte | c));
            ++i;
        }
    }
    if (!currentQuoted) chopTrailingSpaces(current, chopLimit);
    if (isList) list.push_back(std::move(current));
    return isList;
}

enum class ValueKind { Text, Absent, Typed };

// One decoded value as the game reads it: text (UTF-8), the bytes of a byte-array form, or
// absent; a typed form marks the file as foreign.
ValueKind decodeValue(std::string_view raw, std::string& out) {
    Units single;
    std::vector<Units> list;
    out.clear();
    if (unescapeValue(raw, single, list)) {
        // A list reads as its items joined by commas, as the game always read one.
        for (size_t k = 0; k < list.size(); ++k) {
            Units& item = list[k];
            if (isTypedForm(item)) return ValueKind::Typed;
            size_t from = startsWith(item, "@@") ? 1 : 0;
            if (k) out += ',';
            for (size_t j = from; j < item.size(); ++j) appendUtf8(out, item[j]);
        }
        return ValueKind::Text;
    }
    if (!single.empty() && single[0] == '@') {
        if (isTypedForm(single)) return ValueKind::Typed;
        if (single.back() == ')' && startsWith(single, "@ByteArray(")) {
            for (size_t j = 11; j + 1 < single.size(); ++j) {
                uint32_t u = single[j];
                out += static_cast<char>((u & rawByte) ? (u & 0xFF) : (u <= 0xFF ? u : '?'));
            }
            return ValueKind::Text;
        }
        if (single.size() == 10 && startsWith(single, "@Invalid()")) return ValueKind::Absent;
        if (startsWith(single, "@@")) single.erase(single.begin());
    }
    for (uint32_t u : single) appendUtf8(out, u);
    return ValueKind::Text;
}

// Undoes the key escapes: '\' separates components, %XX and %UXXXX stand for one character.
// Bytes stand for themselves, so a stored key compares byte for byte.
std::string unescapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    size_t i = 0;
    while (i < key.size()) {
        char ch = key[i];
        if (ch == '\\') {
            out += '/';
            ++i;
            continue;
        }
        if (ch != '%' || i + 1 == key.size()) {
            out += ch;
            ++i;
            continue;
        }
        size_t first = i + 1;
        size_t digits = 2;
        if (key[first] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = first + digits <= key.size();
        uint32_t v = 0;
        for (size_t d = 0; ok && d < digits; ++d) {
            int h = hexDigit(key[first + d]);
            if (h < 0) ok = false;
            v = v * 16 + static_cast<uint32_t>(h);
        }
        if (!ok) {
            out += '%';
            ++i;
            continue;
        }
        if (v <= 0xFF)
            out += static_cast<char>(v);
        else
            appendUtf8(out, v);
        i = first + digits;
    }
    return out;
}

void appendEscapedKey(std::string& out, std::string_view key) {
    for (char ch : key) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += ch;
        } else {
            out += '%';
            out += hexUpper[c >> 4];
            out += hexUpper[c & 0xF];
        }
    }
}

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp, min;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

void appendHexEscape(std::string& out, unsigned c) {
    static const char hexLower[] = "0123456789abcdef";
    out += "\\x";
    if (c >= 16) out += hexLower[c >> 4];
    out += hexLower[c & 0xF];
}

// A value as the file spells it. Valid UTF-8 goes in as text, written as it is but for control
// characters, quotes and backslashes (a leading '@' doubled, so it never reads as a typed form);
// anything else goes in as a byte array with every byte outside printable ASCII escaped.
std::string escapedValue(std::string_view text) {
    std::string s;
    bool asText = validUtf8(text);
    if (asText) {
        if (!text.empty() && text[0] == '@') s += '@';
        s += text;
    } else {
        s = "@ByteArray(";
        s += text;
        s += ')';
    }
    std::string out;
    out.reserve(s.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfDigit && hexDigit(ch) >= 0) {
            appendHexEscape(out, c);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeNextIfDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += ch;
                break;
            default:
                if (c <= 0x1F || (c >= 0x7F && !asText)) {
                    appendHexEscape(out, c);
                    escapeNextIfDigit = true;
                } else {
                    out += ch;
                }
        }
    }
    if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// Splits the next logical line as the format defines it: a line ends at a line break outside
// quotes (a backslash carries it on), and a ';' outside quotes starts a comment.
bool nextLine(std::string_view data, size_t& pos, std::string_view& line, size_t& equals) {
    const size_t n = data.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    bool inQuotes = false;
    equals = std::string_view::npos;
    size_t start = pos;
    while (start < n && isSpace(data[start])) ++start;
    size_t i = start;
    while (i < n) {
        char ch = data[i];
        if (ch != '\n' && ch != '\r' && ch != '"' && ch != ';' && ch != '=' && ch != '\\') {
            ++i;
            continue;
        }
        ++i;
        if (ch == '=') {
            if (!inQuotes && equals == std::string_view::npos) equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < n) {
                char c = data[i++];
                if (i < n) {
                    char c2 = data[i];
                    if ((c == '\n' && c2 == '\r') || (c == '\r' && c2 == '\n')) ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else {  // ';'
            if (i == start + 1) {
                while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
                while (i < n && isSpace(data[i])) ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = data.substr(start, i - start);
    if (equals != std::string_view::npos) equals -= start;
    return !line.empty();
}

struct Section {
    std::string name;
    bool topLevel = true;
};

}  // namespace

std::string storedGroup(const char* keyPath) {
    std::string group;
    if (!keyPath || !*keyPath) return group;
    const char* start = keyPath;
    for (const char* p = keyPath;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!group.empty()) group += '/';
            appendComponent(group, start, p);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return group;
}

std::string storedKey(const char* keyPath, const char* valueName) {
    std::string key = storedGroup(keyPath);
    const char* name = valueName ? valueName : "";
    if (!key.empty()) key += '/';
    appendComponent(key, name, name + std::strlen(name));
    return key;
}

ParseResult parse(std::string_view text, Document& doc) {
    doc.entries.clear();
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    // The game always ends its last line; a file without a line end was cut short.
    if (text.empty() || (text.back() != '\n' && text.back() != '\r')) return ParseResult::Damaged;
    if (text.find('\0') != std::string_view::npos) return ParseResult::Damaged;

    Section section;
    size_t pos = 0;
    std::string_view line;
    size_t equals;
    while (nextLine(text, pos, line, equals)) {
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) return ParseResult::Damaged;
            std::string_view head = trimmed(line.substr(1, close - 1));
            if (equalsNoCase(head, "general")) {
                section.topLevel = true;
                section.name.clear();
            } else {
                section.topLevel = false;
                if (equalsNoCase(head, "%general"))
                    section.name.assign(head.substr(1));
                else
                    section.name = unescapeKey(head);
                // An empty section name leaves the keys at the top level.
                if (section.name.empty()) section.topLevel = true;
            }
            continue;
        }
        if (equals == std::string_view::npos) {
            if (line.front() == ';') continue;
            return ParseResult::Damaged;
        }
        Entry e;
        e.section = section.topLevel ? std::string() : section.name;
        e.key = section.topLevel ? std::string() : section.name + '/';
        e.key += unescapeKey(trimmed(line.substr(0, equals)));
        ValueKind kind = decodeValue(line.substr(equals + 1), e.text);
        if (kind == ValueKind::Typed) return ParseResult::Damaged;
        e.hasText = kind == ValueKind::Text;
        doc.entries.push_back(std::move(e));
    }
    return ParseResult::Good;
}

bool lookup(const Document& doc, std::string_view key, std::string& out) {
    for (size_t i = doc.entries.size(); i-- > 0;) {
        const Entry& e = doc.entries[i];
        if (e.key != key) continue;
        if (!e.hasText) return false;
        out = e.text;
        return true;
    }
    return false;
}

bool hasGroup(const Document& doc, std::string_view group) {
    if (group.empty()) return true;
    for (const Entry& e : doc.entries) {
        if (e.key.size() > group.size() && e.key.compare(0, group.size(), group) == 0 &&
            e.key[group.size()] == '/')
            return true;
    }
    return false;
}

std::string serialise(const Document& doc, std::string_view key, std::string_view text) {
    // Sections in order of first appearance; within each, the surviving values in file order.
    struct Out {
        std::string name;
        std::vector<const Entry*> lines;
    };
    std::vector<Out> sections;
    auto sectionFor = [&](const std::string& name) -> Out& {
        for (Out& s : sections)
            if (s.name == name) return s;
        sections.push_back(Out{name, {}});
        return sections.back();
    };
    // Of several lines of one key only the last counts; the others go.
    std::unordered_map<std::string_view, size_t> last;
    for (size_t i = 0; i < doc.entries.size(); ++i) last[doc.entries[i].key] = i;
    for (size_t i = 0; i < doc.entries.size(); ++i) {
        const Entry& e = doc.entries[i];
        if (last[e.key] == i) sectionFor(e.section).lines.push_back(&e);
    }
    // The new value's section: the first component of its key, or the top level.
    size_t slash = key.find('/');
    Out& target = sectionFor(slash == std::string_view::npos ? std::string()
                                                             : std::string(key.substr(0, slash)));

    // Every line is spelt afresh by our own escapes, whatever spelling the file used: what is
    // written always reads back as the same keys and values.
    std::string out;
    bool placed = false;
    auto line = [&out](std::string_view section, std::string_view fullKey,
                       const std::string& value) {
        appendEscapedKey(out, section.empty() ? fullKey : fullKey.substr(section.size() + 1));
        out += '=';
        out += value;
        out += '\n';
    };
    for (const Out& s : sections) {
        bool isTarget = &s == &target;
        if (s.lines.empty() && !isTarget) continue;
        if (!out.empty()) out += '\n';
        out += '[';
        if (s.name.empty())
            out += "General";
        else if (equalsNoCase(s.name, "general"))
            out += "%" + s.name;
        else
            appendEscapedKey(out, s.name);
        out += "]\n";
        for (const Entry* e : s.lines) {
            if (e->key == key) {
                line(s.name, e->key, escapedValue(text));
                placed = true;
            } else {
                line(s.name, e->key, e->hasText ? escapedValue(e->text) : "@Invalid()");
            }
        }
        if (isTarget && !placed) {
            line(s.name, key, escapedValue(text));
            placed = true;
        }
    }
    return out;
}

}  // namespace plat::ini
