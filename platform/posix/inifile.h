// The text format of the settings file: sections, key=value lines and the escapes the file has
// always used. Strings only: a value is read as text or as bytes and never as anything else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::ini {

// The key a value lives under in the file, decoded: the components of the backslash-separated
// key path and the value name, each escaped so that no name reaches another key, joined by '/'.
std::string storedKey(const char* keyPath, const char* valueName);
// The same for a key path alone (empty for the top level).
std::string storedGroup(const char* keyPath);

struct Entry {
    std::string section;   // decoded section name; empty for the top level
    std::string key;       // the decoded full key
    std::string text;      // the decoded value
    bool hasText = false;  // false for a value that is not text (read as absent)
};

// A parsed file: every value decoded to text once, nothing else made of it.
struct Document {
    std::vector<Entry> entries;  // in file order; a later entry of the same key wins
};

enum class ParseResult { Good, Damaged };

// Parses a whole file. Damaged: empty, cut short (no final line end), NUL bytes, a line that is
// neither a section, a key=value pair nor a comment, or a value of a typed toolkit form (such
// files were never written by the game and are kept aside rather than guessed at).
ParseResult parse(std::string_view text, Document& doc);

// The value of a decoded key; false when absent or not text.
bool lookup(const Document& doc, std::string_view key, std::string& out);
// Whether any value lives under the group (a decoded key path), or the group is the top level.
bool hasGroup(const Document& doc, std::string_view group);

// The whole file with the value of key set to text: existing sections and values keep their order
// (spelt as the game spells them), the new value replaces every earlier one of its key, a new key
// goes to the end of its section and a new section to the end of the file.
std::string serialise(const Document& doc, std::string_view key, std::string_view text);

}  // namespace plat::ini
