#include "scene/dialogfile.h"

#include "core/libs.h"
#include "core/quest.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <vector>

namespace {

using irr::io::EXN_ELEMENT;
using irr::io::EXN_ELEMENT_END;

enum CONDITION { CD_QUEST, CD_ITEM, CD_POINTS, CD_RANDOM, CD_ALIVE, CD_COUNT };

const wchar_t* const CONDITION_NAMES[CD_COUNT] = {L"ifquest", L"ifitem", L"ifpoints",
                                                  L"ifrandom", L"ifalive"};

// The numbers an ifquest's status may list.
const int STATUS_VALUES = 10;

std::wstring cutWide(const wchar_t* text)
{
    std::wstring s(text ? text : L"");
    if (s.size() > DIALOG_FILE_FIELD_LENGTH)
        s.resize(DIALOG_FILE_FIELD_LENGTH);
    return s;
}

std::string cutNarrow(const wchar_t* text)
{
    return narrow(cutWide(text).c_str());
}

bool contains(const wchar_t* text, const wchar_t* part)
{
    return std::wcsstr(text, part) != nullptr;
}

// Up to ten whole numbers separated by blanks, as "%d %d ..." reads them:
// scanning stops at the first piece that is not a number, and the places
// not reached keep -1. Values beyond an int are held at its bounds.
std::array<int, STATUS_VALUES> scanStatus(const std::string& text)
{
    std::array<int, STATUS_VALUES> values;
    values.fill(-1);
    const char* p = text.c_str();
    for (int& value : values) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        value = static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
        p = end;
    }
    return values;
}

// The text as the engine's reader sees the bytes: UTF-32 or UTF-16 in
// either byte order after their byte-order marks, else one character per
// byte (after a UTF-8 mark, which the engine skips without decoding).
// Stops at the first zero character, where the engine's text ends.
std::vector<char32_t> decodeAsTheEngine(const unsigned char* b, std::size_t size)
{
    std::size_t unit = 1;
    std::size_t start = 0;
    bool bigEndian = false;
    if (size >= 4 && b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF) {
        unit = 4, start = 4, bigEndian = true;
    } else if (size >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00) {
        unit = 4, start = 4;
    } else if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        unit = 2, start = 2, bigEndian = true;
    } else if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        unit = 2, start = 2;
    } else if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        start = 3;
    }

    std::vector<char32_t> text;
    for (std::size_t i = start; i < size; i += unit) {
        char32_t c = 0;
        // A last unit cut short reads its missing bytes as zeros.
        for (std::size_t k = 0; k < unit; ++k) {
            const char32_t byte = i + k < size ? b[i + k] : 0;
            c |= byte << (8 * (bigEndian ? unit - 1 - k : k));
        }
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

// Makes the text safe for the engine's parser, which trusts its input:
// - at the end, a line end stops any open tag or attribute name, and one
//   '>' more than the text has '<' closes any tag, closing tag, definition
//   or nest of comments still open;
// - a comment ("<!" without "[") whose first '>' closes it within four
//   characters, or a CDATA section ("<![") whose "]]>" stands within its
//   first eight characters, gives the parser a negative length (an
//   allocation of gigabytes): such openings get spaces after them. The end
//   is added first, since it can be what closes such an opening.
// What a well-formed file says is unchanged: it has no such openings, and
// the end comes after its last element.
std::vector<char32_t> safeText(std::vector<char32_t> text)
{
    const std::size_t opens = static_cast<std::size_t>(std::count(text.begin(), text.end(), U'<'));
    text.push_back(U'\n');
    text.insert(text.end(), opens + 1, U'>');

    const auto at = [&text](std::size_t i) -> char32_t { return i < text.size() ? text[i] : 0; };
    std::vector<char32_t> out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] != U'!' || i == 0 || text[i - 1] != U'<')
            continue;
        // i is the '!' the parser stands on.
        bool tooShort = false;
        if (at(i + 1) == U'[') {
            for (std::size_t k = 6; k <= 7; ++k)
                tooShort = tooShort || (at(i + k) == U']' && at(i + k + 1) == U']' &&
                                        at(i + k + 2) == U'>');
        } else {
            int depth = 1;
            for (std::size_t k = 1; k <= 4 && depth > 0; ++k) {
                if (at(i + k) == U'>')
                    --depth;
                else if (at(i + k) == U'<')
                    ++depth;
            }
            tooShort = depth == 0;
        }
        if (tooShort)
            out.insert(out.end(), 4, U' ');
    }
    return out;
}

class Walker {
public:
    Walker(irr::io::IXMLReader* xml, const std::wstring& objectName, bool itemPickup,
           DialogState& state, DialogFileResult& out)
        : _xml(xml), _objectName(objectName), _itemPickup(itemPickup), _state(state), _out(out)
    {
    }

    void run()
    {
        while (_xml->read()) {
            if (isStart(L"item") && namesTheObject()) {
                item();
            } else if (isStart(L"object") && namesTheObject()) {
                if (!objectBlock()) {
                    _out.errors.push_back("the file ends inside the block of object \"" +
                                          narrow(_objectName.c_str()) + "\"");
                    return;
                }
            }
        }
    }

private:
    const wchar_t* name() const
    {
        const wchar_t* n = _xml->getNodeName();
        return n ? n : L"";
    }
    bool isStart(const wchar_t* n) const
    {
        return _xml->getNodeType() == EXN_ELEMENT && std::wcscmp(name(), n) == 0;
    }
    bool isEnd(const wchar_t* n) const
    {
        return _xml->getNodeType() == EXN_ELEMENT_END && std::wcscmp(name(), n) == 0;
    }
    bool has(const wchar_t* attribute) const
    {
        return _xml->getAttributeValue(attribute) != nullptr;
    }
    std::optional<std::wstring> text(const wchar_t* attribute) const
    {
        const wchar_t* value = _xml->getAttributeValue(attribute);
        if (!value)
            return std::nullopt;
        return std::wstring(value);
    }
    int number(const wchar_t* attribute) const { return _xml->getAttributeValueAsInt(attribute); }
    bool namesTheObject() const
    {
        const wchar_t* value = _xml->getAttributeValue(L"name");
        return value && _objectName == value;
    }

    void item()
    {
        if (!_itemPickup) {
            _out.errors.push_back("item \"" + narrow(_objectName.c_str()) +
                                  "\" refused: the object is not an item pickup");
            return;
        }
        const std::wstring name = cutWide(_xml->getAttributeValue(L"itname"));
        _out.itemName = name;
        _out.message = name;
    }

    // Up to the end tag of the object; false when the file ends first.
    bool objectBlock()
    {
        if (_xml->isEmptyElement())
            return true;
        bool loaded = false;
        while (_xml->read()) {
            if (isEnd(L"object"))
                return true;
            // The first dialog that applies wins; the rest of the block is
            // passed over.
            if (loaded)
                continue;
            if (isStart(L"message")) {
                _out.message = text(L"text").value_or(L"");
            } else if (isStart(L"dialog") && dialogApplies()) {
                loaded = true;
                if (!dialogBlock())
                    return false;
            }
        }
        return false;
    }

    // A dialog without attributes always applies; one with attributes only
    // at the main mission's stage that its mquest names.
    bool dialogApplies()
    {
        if (_xml->getAttributeCount() == 0)
            return true;
        return number(L"mquest") == _state.getQuest(QUEST_CAMPAIGN)->status % 10 + 1;
    }

    // Up to the end tag of the dialog; false when the file ends first.
    bool dialogBlock()
    {
        _out.dialogLoaded = true;
        _out.dialog.clear();
        if (_xml->isEmptyElement())
            return true;

        bool inTrueBranch = false;
        while (_xml->read()) {
            if (isEnd(L"dialog"))
                return true;
            const irr::io::EXML_NODE type = _xml->getNodeType();
            if (inTrueBranch) {
                if (type == EXN_ELEMENT_END && contains(name(), L"if")) {
                    inTrueBranch = false;
                    continue;
                }
                if (isStart(L"else")) {
                    // The false branch of a condition that held.
                    inTrueBranch = false;
                    if (!skipThrough([this] {
                            return contains(name(), L"if") ||
                                   _xml->getNodeType() == EXN_ELEMENT_END;
                        }))
                        return false;
                    continue;
                }
            }
            if (type != EXN_ELEMENT)
                continue;

            if (isStart(L"page")) {
                page();
            } else if (isStart(L"script")) {
                script();
            } else if (const int c = conditionOf(name()); c != CD_COUNT) {
                const bool holds = evaluate(c);
                // A self-closed condition has no branch to pass over.
                if (holds) {
                    inTrueBranch = true;
                } else if (!_xml->isEmptyElement()) {
                    const std::wstring own = name();
                    if (!skipThrough([this, &own] {
                            return std::wcscmp(name(), L"else") == 0 ||
                                   (_xml->getNodeType() == EXN_ELEMENT_END && own == name());
                        }))
                        return false;
                }
            }
        }
        return false;
    }

    // Reads on up to and including the first node for which `stop` holds;
    // false when the file ends first. Nesting is not counted.
    template <class Stop>
    bool skipThrough(Stop stop)
    {
        while (_xml->read())
            if (stop())
                return true;
        return false;
    }

    void page()
    {
        DialogFilePage p;
        p.text = text(L"text");
        if (number(L"end") != 0)
            p.next = -1;
        else if (has(L"nextpage"))
            p.next = number(L"nextpage");
        else
            p.next = -2;
        static const wchar_t* const QT[5] = {L"qt0", L"qt1", L"qt2", L"qt3", L"qt4"};
        static const wchar_t* const QJ[5] = {L"qj0", L"qj1", L"qj2", L"qj3", L"qj4"};
        for (int k = 0; k < 5; ++k) {
            p.answer[k] = text(QT[k]);
            p.jump[k] = number(QJ[k]);
        }
        _out.dialog.emplace_back(std::move(p));
    }

    void script()
    {
        const wchar_t* type = _xml->getAttributeValue(L"type");
        if (!type) {
            _out.errors.push_back("script without type in the dialog of object \"" +
                                  narrow(_objectName.c_str()) + "\" is passed over");
            return;
        }
        DialogFileScript s;
        s.type = cutNarrow(type);
        static const wchar_t* const I[3] = {L"i0", L"i1", L"i2"};
        static const wchar_t* const S[3] = {L"s0", L"s1", L"s2"};
        for (int k = 0; k < 3; ++k) {
            s.i[k] = number(I[k]);
            if (const wchar_t* value = _xml->getAttributeValue(S[k]))
                s.s[k] = cutWide(value);
        }
        _out.dialog.emplace_back(std::move(s));
    }

    static int conditionOf(const wchar_t* n)
    {
        for (int c = 0; c < CD_COUNT; ++c)
            if (std::wcscmp(n, CONDITION_NAMES[c]) == 0)
                return c;
        return CD_COUNT;
    }

    // A condition whose values are missing or out of range is false.
    bool evaluate(int condition)
    {
        switch (condition) {
        case CD_QUEST:
            return questHolds();
        case CD_ITEM:
        case CD_ALIVE: {
            const wchar_t* id = _xml->getAttributeValue(L"id");
            if (!id) {
                refuse("without id");
                return false;
            }
            const std::string key = cutNarrow(id);
            return condition == CD_ITEM ? _state.getItem(key.c_str())
                                        : _state.getIfAlive(key.c_str());
        }
        case CD_POINTS:
            return number(L"amount") <= _state.getScore();
        case CD_RANDOM: {
            // A chance below 1 draws from the single value 0.
            const int top = std::max(number(L"chance"), 1) - 1;
            const int r = _state.random(0, top);
            return number(L"high") != 0 ? r == 0 : r != 0;
        }
        default:
            return false;
        }
    }

    bool questHolds()
    {
        const wchar_t* status = _xml->getAttributeValue(L"status");
        if (!status) {
            refuse("without status");
            return false;
        }
        const bool byVar = has(L"var");
        const int var = number(L"var");
        if (byVar && (var < 0 || var >= Quest::VAR_COUNT)) {
            refuse("with var " + std::to_string(var) + " outside 0 to 7");
            return false;
        }

        const std::string statusText = cutNarrow(status);
        const std::array<int, STATUS_VALUES> values = scanStatus(statusText);
        _state.trace("Status value : " + statusText + " ; " + std::to_string(values[0]) + ", " +
                     std::to_string(values[1]) + ", " + std::to_string(values[2]) + ", " +
                     std::to_string(values[3]));

        const Quest* quest = _state.getQuest(number(L"id"));
        const int value = byVar ? quest->var[var] : quest->status;
        return std::find(values.begin(), values.end(), value) != values.end();
    }

    void refuse(const std::string& why)
    {
        _out.errors.push_back(narrow(name()) + " " + why + " in the dialog of object \"" +
                              narrow(_objectName.c_str()) + "\" counts as false");
    }

    irr::io::IXMLReader* _xml;
    const std::wstring& _objectName;
    const bool _itemPickup;
    DialogState& _state;
    DialogFileResult& _out;
};

} // namespace

irr::io::IXMLReader* createDialogReader(irr::io::IFileSystem* fs, const void* data,
                                        std::size_t size)
{
    if (!fs || (size > 0 && !data) || size > DIALOG_FILE_MAX_SIZE)
        return nullptr;

    const std::vector<char32_t> text = safeText(decodeAsTheEngine(
        static_cast<const unsigned char*>(data), size));

    // Handed over in the engine's own wide format, so that it converts
    // nothing: UTF-32 or UTF-16, little-endian, after a byte-order mark.
    std::vector<unsigned char> bytes;
    const std::size_t unit = sizeof(wchar_t) >= 4 ? 4 : 2;
    bytes.reserve((text.size() + 1) * unit);
    auto put = [&bytes, unit](char32_t c) {
        for (std::size_t k = 0; k < unit; ++k)
            bytes.push_back(static_cast<unsigned char>((c >> (8 * k)) & 0xFF));
    };
    put(0xFEFF);
    for (char32_t c : text)
        put(c);

    irr::io::IReadFile* file = fs->createMemoryReadFile(
        bytes.data(), static_cast<irr::s32>(bytes.size()), "dialog.dlg", false);
    if (!file)
        return nullptr;
    // The reader copies the whole text when it is made.
    irr::io::IXMLReader* xml = fs->createXMLReader(file);
    file->drop();
    return xml;
}

DialogFileResult readDialogFile(irr::io::IXMLReader* xml, const std::wstring& objectName,
                                bool itemPickup, DialogState& state)
{
    DialogFileResult out;
    if (xml)
        Walker(xml, objectName, itemPickup, state, out).run();
    return out;
}
