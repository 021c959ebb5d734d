/*
 * Parses the two files of a map export strictly, stopping at the first departure from the format.
 * The text description goes through a reader that hands out one line at a time and keeps the line
 * number for its messages; the binary navigation file is read at computed offsets after its size
 * has been checked. Both entry points clear the output first and fill it as they go, so after a
 * false return it may hold part of the data. Error messages are written only on failure.
 */
#include "tests/world/MapExportReader.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace worldtest {

namespace {

// The pieces in order, as one text.
std::string Join(std::initializer_list<std::string_view> pieces) {
    // The views may point into temporaries such as the result of std::to_string, which live until
    // the call that builds the list has finished.
    std::string out;
    for (const std::string_view piece : pieces)
        out += piece;
    return out;
}

// The description's lines one by one, each checked for its CR LF.
class LineReader {
public:
    // Keeps references to both strings, so they must outlive the reader. The lines it hands out
    // are views into bytes.
    LineReader(const std::string& bytes, std::string& error) : bytes_(bytes), error_(error) {}

    // Cuts the line at the next CR LF and moves past it. Other methods get their lines here, so
    // number_ is the last line taken, and 0 before the first.
    bool Next(std::string_view& line) {
        if (offset_ >= bytes_.size())
            return Fail("the file ends early");
        const size_t end = bytes_.find("\r\n", offset_);
        if (end == std::string::npos)
            return Fail("the last line has no CR LF");
        line = std::string_view(bytes_).substr(offset_, end - offset_);
        offset_ = end + 2;
        ++number_;
        // The cut is made at the first CR LF pair, so a CR or LF still in the line stands alone:
        // "a\rb" followed by CR LF is refused.
        if (line.find_first_of("\r\n") != std::string_view::npos)
            return Fail("a lone CR or LF");
        return true;
    }
    bool AtEnd() const { return offset_ == bytes_.size(); }
    // Returns false so that callers can report and leave in one statement.
    bool Fail(const std::string& what) {
        error_ = Join({"line ", std::to_string(number_), ": ", what});
        return false;
    }

    // A line that is exactly text.
    bool Expect(std::string_view text) {
        std::string_view line;
        if (!Next(line))
            return false;
        return line == text || Fail(Join({"\"", line, "\" where \"", text, "\" belongs"}));
    }
    // A line that is key followed by a decimal number.
    template <class Integer>
    bool KeyAndNumber(std::string_view key, Integer& value) {
        std::string_view line;
        if (!Next(line))
            return false;
        // The key is passed with its trailing space, so what follows it must be the number itself.
        if (line.substr(0, key.size()) != key)
            return Fail(Join({"no key \"", key, "\""}));
        return Number(line.substr(key.size()), value);
    }
    template <class Integer>
    bool Number(std::string_view text, Integer& value) {
        // from_chars skips no blanks and reports a value outside the type's range. The end must
        // also be reached, so "12 " and "12a" are refused, and a minus sign passes for signed
        // types only.
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || text[0] == '+' || status != std::errc() || end != text.data() + text.size())
            return Fail(Join({"\"", text, "\" is not a decimal number of its type"}));
        return true;
    }
    // "pos x y z cell"
    bool Position(DescribedPoint& point) {
        std::string_view line;
        if (!Next(line))
            return false;
        if (line.substr(0, 4) != "pos ")
            return Fail("no position line");
        line.remove_prefix(4);
        std::string_view fields[4];
        // The first three fields end at a space and the fourth takes the rest of the line. Two
        // spaces in a row give an empty field and fail here; a fifth field stays within the fourth
        // and fails as a number.
        for (int i = 0; i < 4; ++i) {
            const size_t space = i < 3 ? line.find(' ') : line.size();
            if (space == std::string_view::npos || space == 0)
                return Fail("a position needs four fields apart by single spaces");
            fields[i] = line.substr(0, space);
            line.remove_prefix(i < 3 ? space + 1 : space);
        }
        std::string* coordinates[3] = {&point.x, &point.y, &point.z};
        for (int i = 0; i < 3; ++i) {
            // strtof needs a terminated string, which a view into the line is not. Its value is
            // dropped: the coordinate is kept as written, so that its spelling can be compared.
            const std::string text(fields[i]);
            char* end = nullptr;
            std::strtof(text.c_str(), &end);
            if (end != text.c_str() + text.size())
                return Fail(Join({"\"", text, "\" is not a number"}));
            *coordinates[i] = text;
        }
        return Number(fields[3], point.cell);
    }

private:
    const std::string& bytes_;
    std::string& error_;
    size_t offset_ = 0;
    int number_ = 0;
};

// Reads the count after the key, "{", that many entries and "}". An entry is a position line, or
// with ids the four lines "type <id>", "{", position and "}".
bool ReadList(LineReader& in, std::string_view key, bool withIds, std::vector<DescribedPoint>& out) {
    int32_t count = 0;
    if (!in.KeyAndNumber(key, count))
        return false;
    if (count < 0)
        return in.Fail("a negative count");
    if (!in.Expect("{"))
        return false;
    for (int32_t n = 0; n < count; ++n) {
        DescribedPoint point;
        if (withIds) {
            point.hasId = true;
            // The operators stop at the first failure and run from left to right, so this order is
            // the order of the lines in the file.
            if (!in.KeyAndNumber("type ", point.id) || !in.Expect("{") || !in.Position(point) || !in.Expect("}"))
                return false;
        } else if (!in.Position(point)) {
            return false;
        }
        // The list grows with the entries really read, so an overlarge count ends with a missing
        // line instead of a huge allocation.
        out.push_back(point);
    }
    return in.Expect("}");
}

// Puts four bytes together with the lowest first, whatever the machine's own order. Unsigned bytes
// keep values from 0x80 up from spreading their sign. The caller must have checked that offset + 4
// is within the bytes.
int32_t I32At(const std::string& bytes, size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

float F32At(const std::string& bytes, size_t offset) {
    const int32_t bits = I32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool ReadDescription(const std::string& bytes, DescriptionFile& out, std::string& error) {
    out = {};
    LineReader in(bytes, error);
    std::string_view name;
    if (!in.KeyAndNumber("map_id_ ", out.mapId) || !in.KeyAndNumber("map_type_ ", out.mapType) ||
        !in.KeyAndNumber("big_map_ ", out.bigMap) || !in.Next(name))
        return false;
    // The key with its space is 15 characters long; all that follows is the name.
    if (name.substr(0, 15) != "map_file_name_ ")
        return in.Fail("no key \"map_file_name_ \"");
    out.navName = std::string(name.substr(15));
    if (!ReadList(in, "change_map_pos_list_ ", true, out.changeMap) ||
        !ReadList(in, "npc_gen_pos_list_ ", true, out.npcGen) ||
        !ReadList(in, "pet_enter_pos_list_ ", false, out.petEnter) ||
        !ReadList(in, "item_gen_pos_list_ ", true, out.itemGen))
        return false;
    return in.AtEnd() || in.Fail("bytes after the last list");
}

std::ostream& operator<<(std::ostream& out, const NavFileLink& link) {
    return out << "(" << link.i << ", " << link.iEdge << ", " << link.j << ", " << link.jEdge << ")";
}

bool ReadNavFile(const std::string& bytes, NavFileContents& out, std::string& error) {
    out = {};
    const auto fail = [&error](size_t offset, const std::string& what) {
        error = Join({"offset ", std::to_string(offset), ": ", what});
        return false;
    };
    // 64 bytes of header and the 4 bytes of the link count, which are there even with no cells.
    if (bytes.size() < 68)
        return fail(0, "shorter than a file without cells");
    if (I32At(bytes, 0) != 200 || I32At(bytes, 8) != 0 || I32At(bytes, 12) != 1)
        return fail(0, "not the header's fixed words 200, N, 0, 1");
    for (size_t offset = 16; offset < 64; ++offset) {
        if (bytes[offset] != 0)
            return fail(offset, "the header's reserved bytes are not zero");
    }
    const int32_t cells = I32At(bytes, 4);
    // Makes sure the link count can be read: 36 bytes a cell are three vertices of three 4-byte
    // floats.
    if (cells < 0 || bytes.size() < 68 + 36 * size_t(cells))
        return fail(4, "a cell count the file has no room for");
    const size_t linkCountAt = 64 + 36 * size_t(cells);
    const int32_t links = I32At(bytes, linkCountAt);
    // The size must match exactly. Two cells and one link put the link count at 64 + 72 = 136 and
    // the end at 136 + 4 + 16 = 156.
    if (links < 0 || bytes.size() != linkCountAt + 4 + 16 * size_t(links))
        return fail(linkCountAt, "the size is not 68 + 36 N + 16 L");
    for (int32_t c = 0; c < cells; ++c) {
        std::array<NiPoint3, 3> vertices;
        for (size_t v = 0; v < 3; ++v) {
            // Vertex 2 of cell 1 starts at 64 + 36 + 24 = 124.
            const size_t at = 64 + 36 * size_t(c) + 12 * v;
            // The file's axis order is (world y, world z, world x).
            vertices[v] = NiPoint3(F32At(bytes, at + 8), F32At(bytes, at), F32At(bytes, at + 4));
        }
        out.cells.push_back(vertices);
    }
    for (int32_t n = 0; n < links; ++n) {
        const size_t at = linkCountAt + 4 + 16 * size_t(n);
        const NavFileLink link{I32At(bytes, at), I32At(bytes, at + 4), I32At(bytes, at + 8), I32At(bytes, at + 12)};
        // Asking for i < j rules out a link from a cell to itself and fixes which of the two cells
        // comes first.
        if (link.i < 0 || link.i >= link.j || link.j >= cells)
            return fail(at, "a link whose cells are not 0 <= i < j < N");
        if (link.iEdge < 0 || link.iEdge > 2 || link.jEdge < 0 || link.jEdge > 2)
            return fail(at, "an edge outside 0 to 2");
        out.links.push_back(link);
    }
    return true;
}

}  // namespace worldtest
