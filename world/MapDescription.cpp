/*
 * Builds the whole description as one string in memory and writes it out in a single call, so a
 * path that cannot be opened leaves no partial file. The helpers only append to the string they
 * are given, so the order of calls in Write is the order of the file.
 */
#include "world/MapDescription.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win/HostPath.h"
#include "world/NumberToString.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

template <class Integer>
void AppendInteger(std::string& out, Integer value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room; a 64-bit type would need a larger buffer.
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminator, so result.ptr marks the end.
    out.append(digits, result.ptr);
}

// "pos x y z cell"
void AppendPosition(std::string& out, float x, float y, float z, int32_t cell) {
    out += "pos ";
    out += NumberToString(x);
    out += ' ';
    out += NumberToString(y);
    out += ' ';
    out += NumberToString(z);
    out += ' ';
    AppendInteger(out, cell);
    out += kLineEnd;
}

// A list's key and count, then its entry blocks between braces.
void AppendTagList(std::string& out, const char* key, const std::vector<MapTagEntry>& entries) {
    out += key;
    // An empty list still gets its count of 0 and an empty pair of braces.
    AppendInteger(out, static_cast<int32_t>(entries.size()));
    out += kLineEnd;
    out += '{';
    out += kLineEnd;
    for (const MapTagEntry& entry : entries) {
        out += "type ";
        AppendInteger(out, entry.id);
        out += kLineEnd;
        out += '{';
        out += kLineEnd;
        AppendPosition(out, entry.x, entry.y, entry.z, entry.cell);
        out += '}';
        out += kLineEnd;
    }
    out += '}';
    out += kLineEnd;
}

}  // namespace

bool MapDescription::Write(const char* path) const {
    std::string text;
    text += "map_id_ ";
    AppendInteger(text, map_id);
    text += kLineEnd;
    text += "map_type_ ";
    AppendInteger(text, static_cast<unsigned>(map_type));
    text += kLineEnd;
    text += "big_map_ ";
    AppendInteger(text, static_cast<unsigned>(big_map));
    text += kLineEnd;
    text += "map_file_name_ ";
    // The bound stops the scan at 511 characters even if the array holds no terminator.
    text.append(map_file_name, strnlen(map_file_name, kFileNameSize - 1));
    text += kLineEnd;
    AppendTagList(text, "change_map_pos_list_ ", change_map);
    AppendTagList(text, "npc_gen_pos_list_ ", npc_gen);
    text += "pet_enter_pos_list_ ";
    AppendInteger(text, static_cast<int32_t>(pet_enter.size()));
    text += kLineEnd;
    text += '{';
    text += kLineEnd;
    // With no id to write, each point is a bare pos line without a type block.
    for (const WayPoint& point : pet_enter)
        AppendPosition(text, point.x, point.y, point.z, point.cell);
    text += '}';
    text += kLineEnd;
    AppendTagList(text, "item_gen_pos_list_ ", item_gen);

    // The line ends are in the text, so the bytes go out as they are.
    FILE* file = path ? HostFileOpen(path, "wb") : nullptr;
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && !std::ferror(file);
    // fclose comes first in the test so that the file is closed even after a failed write; it also
    // flushes buffered bytes, so a full disk may show only here.
    return std::fclose(file) == 0 && written;
}
