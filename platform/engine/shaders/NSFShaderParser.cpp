/*
 * Parses NSF shader text and holds the results until a library takes them. Text is split into
 * words, ParseText matches the words against the grammar, and ParseDirectory files each shader
 * under a normalised folder key. TakeParsedShaders later removes those whose key matches, and
 * ReleaseParsedShaders drops what is left. The pending list and the shutdown flag are shared
 * between calls and guarded by one mutex.
 */
#include "platform/engine/shaders/NSFShaderParser.h"

#include "platform/engine/core/NiInit.h"
#include "platform/engine/shaders/NiShaderFileWalk.h"

#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Maps a state's name, written without its prefix, to its Direct3D number.
struct StateName {
    const char* m_pcName;
    unsigned int m_uiState;
};

// Names carry no D3DRS_ because ParseState strips it from the word before comparing. A render
// state not listed here can still be written as a number.
constexpr StateName kRenderStates[] = {
    {"ZENABLE", D3DRS_ZENABLE},
    {"FILLMODE", D3DRS_FILLMODE},
    {"SHADEMODE", D3DRS_SHADEMODE},
    {"ZWRITEENABLE", D3DRS_ZWRITEENABLE},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE},
    {"SRCBLEND", D3DRS_SRCBLEND},
    {"DESTBLEND", D3DRS_DESTBLEND},
    {"CULLMODE", D3DRS_CULLMODE},
    {"ZFUNC", D3DRS_ZFUNC},
    {"ALPHAREF", D3DRS_ALPHAREF},
    {"ALPHAFUNC", D3DRS_ALPHAFUNC},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE},
    {"FOGENABLE", D3DRS_FOGENABLE},
    {"SPECULARENABLE", D3DRS_SPECULARENABLE},
    {"FOGCOLOR", D3DRS_FOGCOLOR},
    {"STENCILENABLE", D3DRS_STENCILENABLE},
    {"TEXTUREFACTOR", D3DRS_TEXTUREFACTOR},
    {"LIGHTING", D3DRS_LIGHTING},
    {"AMBIENT", D3DRS_AMBIENT},
    {"COLORVERTEX", D3DRS_COLORVERTEX},
    {"NORMALIZENORMALS", D3DRS_NORMALIZENORMALS},
    {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE},
    {"BLENDOP", D3DRS_BLENDOP},
};

// The same form for texture stage states, whose D3DTSS_ prefix is stripped in the same way.
constexpr StateName kStageStates[] = {
    {"COLOROP", D3DTSS_COLOROP},
    {"COLORARG1", D3DTSS_COLORARG1},
    {"COLORARG2", D3DTSS_COLORARG2},
    {"ALPHAOP", D3DTSS_ALPHAOP},
    {"ALPHAARG1", D3DTSS_ALPHAARG1},
    {"ALPHAARG2", D3DTSS_ALPHAARG2},
    {"TEXCOORDINDEX", D3DTSS_TEXCOORDINDEX},
    {"TEXTURETRANSFORMFLAGS", D3DTSS_TEXTURETRANSFORMFLAGS},
    {"COLORARG0", D3DTSS_COLORARG0},
    {"ALPHAARG0", D3DTSS_ALPHAARG0},
    {"RESULTARG", D3DTSS_RESULTARG},
    {"CONSTANT", D3DTSS_CONSTANT},
};

// The braces and the equals sign end a word too, so "ZENABLE=TRUE" splits into three words without
// spaces. NUL is not a delimiter; it stays inside its word, where Tokenize refuses it.
bool IsDelimiter(char c) {
    // Not strchr over a set: it finds the set's terminator for a NUL byte.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '=';
}

// i must be below the text's size. A slash that ends the text or stands alone is an ordinary
// character.
bool IsCommentAt(const std::string& text, size_t i) {
    return text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/';
}

// Splits the text into words; "{", "}" and "=" are words of their own; comments are dropped. False
// for a word holding a NUL byte: every comparison below would read it as its part before the NUL.
bool Tokenize(const std::string& text, std::vector<std::string>& words) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Tested before the other cases so that a comment's slashes never start a word. The
        // newline itself is left for the next pass, which skips it as a delimiter.
        if (IsCommentAt(text, i)) {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '{' || c == '}' || c == '=') {
            words.emplace_back(1, c);
            ++i;
        } else if (IsDelimiter(c)) {
            ++i;
        } else {
            const size_t start = i;
            // A comment ends a word even without a space before it: "5//note" gives the word "5".
            while (i < text.size() && !IsDelimiter(text[i]) && !IsCommentAt(text, i))
                ++i;
            words.push_back(text.substr(start, i - start));
            if (words.back().find('\0') != std::string::npos)
                return false;
        }
    }
    return true;
}

// A state by name (with or without its D3DRS_ or D3DTSS_ prefix) or by number.
template <size_t N>
bool ParseState(const std::string& word, const StateName (&names)[N], const char* prefix, unsigned int& state) {
    std::string name = word;
    const size_t prefixLength = std::strlen(prefix);
    // The length must exceed the prefix, so a word that is just the prefix is not reduced to
    // nothing. Case is ignored: "d3drs_zenable" becomes "zenable" and matches ZENABLE.
    if (name.size() > prefixLength && strncasecmp(name.c_str(), prefix, prefixLength) == 0)
        name = name.substr(prefixLength);
    for (const StateName& entry : names) {
        if (strcasecmp(entry.m_pcName, name.c_str()) == 0) {
            state = entry.m_uiState;
            return true;
        }
    }
    return false;
}

// Decimal, 0x hexadecimal, TRUE or FALSE, within 32 bits.
bool ParseValue(const std::string& word, unsigned int& value) {
    if (strcasecmp(word.c_str(), "TRUE") == 0) {
        value = 1;
        return true;
    }
    if (strcasecmp(word.c_str(), "FALSE") == 0) {
        value = 0;
        return true;
    }
    // strtoull accepts a sign and negates in unsigned arithmetic, so "-18446744073709551615" would
    // come out as 1 and pass the range check below.
    if (word.empty() || word[0] == '-' || word[0] == '+')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a new one.
    errno = 0;
    char* end = nullptr;
    // Base 0 takes the base from the word's prefix: "0x1F" is 31, and a leading zero means octal,
    // so "010" is 8.
    const unsigned long long parsed = std::strtoull(word.c_str(), &end, 0);
    // The end check refuses trailing characters, as in "12x", and words with no digits at all,
    // where end stays at the start.
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<unsigned int>(parsed);
    return true;
}

// Names are tried first and numbers second. A number is not checked against the table, so states
// without a listed name pass through as given.
bool ParseNumberOrState(const std::string& word, bool renderState, unsigned int& state) {
    if (renderState ? ParseState(word, kRenderStates, "D3DRS_", state)
                    : ParseState(word, kStageStates, "D3DTSS_", state))
        return true;
    return ParseValue(word, state);
}

// One shader waiting to be taken by a library, with the folder it is looked up by.
struct Parsed {
    std::string m_kFolder;  // the file's folder, lower-cased, with the trailing separator
    NiD3DShaderPtr m_spShader;
};

// Guards both g_kParsed and g_bShutdownRegistered; hold it for any access to either.
std::mutex g_kLock;
std::vector<Parsed> g_kParsed;
bool g_bShutdownRegistered = false;

// Brings file and folder paths to one form so that they can be compared as text. The file
// "Data/Shaders/Glow.nsf" and the folder "Data/Shaders" both give "data\shaders\". A file path
// with no separator gives an empty key.
std::string FolderKey(std::string path, bool isFile) {
    for (char& c : path) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '/')
            c = '\\';
    }
    if (isFile) {
        const size_t separator = path.find_last_of('\\');
        path = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    } else if (!path.empty() && path.back() != '\\') {
        // The closing separator keeps prefix matching to whole folder names: "data\shaders\" does
        // not match "data\shaders2\".
        path += '\\';
    }
    return path;
}

}  // namespace

// Accepts any number of blocks of the form NSFShader name { ... }, whose entries are "RenderState
// state = value" or "Stage number state = value". Keywords ignore case. One error refuses the
// whole text and leaves the caller's vector unchanged; text with no words succeeds and adds
// nothing.
bool NSFShaderParser::ParseText(const std::string& text, std::vector<NiD3DShaderPtr>& shaders) {
    std::vector<NiD3DShaderPtr> parsed;
    std::vector<std::string> words;
    if (!Tokenize(text, words))
        return false;
    size_t i = 0;
    // Hands out the next word and moves on, or returns false at the end, so a truncated entry
    // fails in the chain of conditions that reads it.
    const auto next = [&](std::string& word) {
        if (i >= words.size())
            return false;
        word = words[i++];
        return true;
    };
    std::string word;
    while (next(word)) {
        std::string name, brace;
        // A brace or equals sign in the name's place means the name was left out, so it is refused
        // rather than used as one.
        if (strcasecmp(word.c_str(), "NSFShader") != 0 || !next(name) || name == "{" || name == "}" || name == "=" ||
            !next(brace) || brace != "{")
            return false;
        NiD3DShaderPtr shader = new NiD3DShader(name.c_str());
        if (!shader)
            return false;
        bool closed = false;
        // The loop also stops when the words run out; closed tells that case from a proper closing
        // brace.
        while (!closed && next(word)) {
            std::string stage, state, equals, value;
            unsigned int stageNumber = 0, stateNumber = 0, valueNumber = 0;
            if (word == "}") {
                closed = true;
            } else if (strcasecmp(word.c_str(), "RenderState") == 0) {
                if (!next(state) || !next(equals) || equals != "=" || !next(value) ||
                    !ParseNumberOrState(state, true, stateNumber) || !ParseValue(value, valueNumber))
                    return false;
                shader->AddRenderState(stateNumber, valueNumber);
            } else if (strcasecmp(word.c_str(), "Stage") == 0) {
                // The order of the conditions follows the order of the words, since each call to
                // next consumes one. "Stage 0 COLOROP = 4" reads stage 0, then the state, the sign
                // and the value.
                if (!next(stage) || !ParseValue(stage, stageNumber) || !next(state) || !next(equals) || equals != "=" ||
                    !next(value) || !ParseNumberOrState(state, false, stateNumber) || !ParseValue(value, valueNumber) ||
                    !shader->AddStageState(stageNumber, stateNumber, valueNumber))
                    return false;
            } else {
                return false;
            }
        }
        if (!closed)
            return false;
        parsed.push_back(shader);
    }
    shaders.insert(shaders.end(), parsed.begin(), parsed.end());
    return true;
}

// Returns how many shaders were added. Parsing a folder twice without taking its shaders in
// between queues them twice.
unsigned int NSFShaderParser::ParseDirectory(const char* directory, bool recurse) {
    unsigned int count = 0;
    NiShaderFileWalk(directory, recurse, ".nsf", [&count](const std::string& path) {
        std::string text;
        std::vector<NiD3DShaderPtr> shaders;
        // An unreadable or malformed file is skipped without being counted, and the walk goes on
        // to the next.
        if (!NiShaderReadFile(path, text) || !ParseText(text, shaders))
            return;
        const std::string folder = FolderKey(path, true);
        // Taken after reading and parsing, so the lock is held just while the shared state
        // changes.
        std::lock_guard<std::mutex> lock(g_kLock);
        // The engine's shutdown drops shaders no library took.
        if (!g_bShutdownRegistered) {
            // The flag keeps the shutdown function from being registered again for each file.
            g_bShutdownRegistered = true;
            NiAddShutdownFunction(&NSFShaderParser::ReleaseParsedShaders);
        }
        for (const NiD3DShaderPtr& shader : shaders)
            g_kParsed.push_back({folder, shader});
        count += static_cast<unsigned int>(shaders.size());
    });
    return count;
}

// Moves matching shaders out of the pending list in the order they were parsed. A second call for
// the same folder returns nothing unless more have been parsed.
std::vector<NiD3DShaderPtr> NSFShaderParser::TakeParsedShaders(const std::string& directory, bool recurse) {
    const std::string key = FolderKey(directory, false);
    std::vector<NiD3DShaderPtr> taken;
    std::lock_guard<std::mutex> lock(g_kLock);
    for (auto it = g_kParsed.begin(); it != g_kParsed.end();) {
        // With recurse the key needs only to be a prefix of the stored folder, which takes in
        // subfolders; without it the two must be equal.
        if (recurse ? it->m_kFolder.compare(0, key.size(), key) == 0 : it->m_kFolder == key) {
            taken.push_back(it->m_spShader);
            // erase invalidates the iterator and returns the next element, so the loop advances by
            // itself only when nothing was removed.
            it = g_kParsed.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void NSFShaderParser::ReleaseParsedShaders() {
    std::lock_guard<std::mutex> lock(g_kLock);
    g_kParsed.clear();
    // Reset so that a later ParseDirectory registers the shutdown function again.
    g_bShutdownRegistered = false;
}
