// Wobble engine — the one way JSON text is read.
#include "engine/data/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine::data_detail {
namespace {

/// Line and column (both from 1) of the byte at `offset`.
std::string Place(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The offset of the `count`-th opening bracket or brace outside strings (counting from 1).
std::size_t OffsetOfOpening(std::string_view text, std::size_t count) {
    // Brackets inside a string are text, not nesting, so the scan tracks quotes. A backslash
    // shields the next character, which keeps \" from ending the string too early.
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            // The count drops only on a real opening, because && tests the character first.
            inString = true;
        } else if ((c == '[' || c == '{') && --count == 0) {
            return i;
        }
    }
    return text.size();
}

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// The first character of the number that ends at (or just before) `end`, where the parser
/// stopped, so a message points at the number rather than after it.
std::size_t NumberStart(std::string_view text, std::size_t end) {
    std::size_t start = std::min(end, text.size());
    // The parser may already have consumed the character after the number, so one foreign
    // character is stepped over. In "[1e999]" both end 6 and end 7 lead back to offset 1, the
    // digit 1.
    if (start > 0 && !IsNumberCharacter(text[start - 1])) --start;
    while (start > 0 && IsNumberCharacter(text[start - 1])) --start;
    return start;
}

// Selects the message in Parse. Parsing can also fail with None still set, when an exception ends
// it, so None shares the syntax branch there.
enum class Fault { None, Syntax, NumberRange, Depth };

/// Builds the document tree from the parser's events (the parser itself is iterative, so no
/// depth of text can exhaust the stack while reading) and stops at the first nesting level
/// beyond the limit, before anything that deep exists.
template <class J>
class TreeBuilder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    explicit TreeBuilder(J& root) : _root(root) {}

    // Put returns a pointer that is never null, so converting it to bool yields true and parsing
    // continues. Returning false from a handler stops the parser.
    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(J::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(J::object()); }
    // One key is enough even with nested objects: the value's event follows its key directly, and
    // Put uses the key before an inner object can overwrite it.
    bool key(string_t& name) {
        _key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(J::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        // 406 is the id nlohmann::json gives a number too large to represent; other ids count as
        // syntax errors.
        _fault = e.id == 406 ? Fault::NumberRange : Fault::Syntax;
        _position = position;
        return false;
    }

    Fault GetFault() const { return _fault; }
    std::size_t Position() const { return _position; }
    std::size_t Openings() const { return _openings; }

private:
    template <class V>
    J* Put(V&& value) {
        // No open container means this value is the document's root, whether a scalar or the
        // outermost array or object.
        if (_stack.empty()) {
            _root = J(std::forward<V>(value));
            return &_root;
        }
        J& parent = *_stack.back();
        if (parent.is_array()) {
            parent.push_back(J(std::forward<V>(value)));
            return &parent.back();
        }
        // A repeated key finds the existing slot and replaces its value, so the last one wins:
        // {"a":1,"a":2} leaves a as 2.
        J& slot = parent[_key];
        slot = J(std::forward<V>(value));
        return &slot;
    }

    bool Open(J value) {
        // Counted before the depth test, so the refused bracket is included and OffsetOfOpening
        // lands exactly on it.
        ++_openings;
        // The stack holds the containers still open, so MAX_JSON_DEPTH levels are accepted and the
        // next one is refused before it is attached.
        if (static_cast<int>(_stack.size()) >= MAX_JSON_DEPTH) {
            _fault = Fault::Depth;
            return false;
        }
        // Stores the empty container in its parent first, then stacks the stored element's
        // address, so later events fill the tree in place.
        _stack.push_back(Put(std::move(value)));
        return true;
    }

    bool Close() {
        _stack.pop_back();
        return true;
    }

    J& _root;
    // Open containers, outermost first. The pointers stay valid because only the innermost
    // container receives values; a reallocation there moves closed children, never an element that
    // is on the stack.
    std::vector<J*> _stack;
    string_t _key;
    Fault _fault = Fault::None;
    std::size_t _position = 0;
    std::size_t _openings = 0;
};

// Shared by both ParseJson overloads. The tree is built in a local and moved out only on success,
// so a failure leaves `out` untouched and fills `error`.
template <class J>
bool Parse(std::string_view text, std::string_view fileName, J& out, LoadError& error) {
    J root;
    TreeBuilder<J> builder(root);
    bool ok = false;
    try {
        ok = J::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception&) {
        // The parser reports through the builder; nothing else in it throws but allocation.
        ok = false;
    }
    if (ok && builder.GetFault() == Fault::None) {
        out = std::move(root);
        return true;
    }
    const std::string file(fileName);
    switch (builder.GetFault()) {
        case Fault::Depth:
            error = {file, "",
                     "nesting too deep at " +
                         Place(text, OffsetOfOpening(text, builder.Openings())) +
                         ": expected at most " + std::to_string(MAX_JSON_DEPTH) +
                         " nested arrays and objects"};
            break;
        case Fault::NumberRange:
            error = {file, "",
                     "number out of range at " +
                         Place(text, NumberStart(text, builder.Position())) +
                         ": expected a number within the range of a double (about ±1.8e308)"};
            break;
        case Fault::Syntax:
        case Fault::None:
            // The position counts characters read, so the offending one is at position - 1; the
            // test for zero prevents unsigned wrap-around. For "[1,}" the position is 4, which
            // reports column 4, the brace.
            error = {file, "",
                     "invalid JSON at " +
                         Place(text, builder.Position() > 0 ? builder.Position() - 1 : 0) +
                         ": expected a well-formed JSON document"};
            break;
    }
    return false;
}

}  // namespace

bool ParseJson(std::string_view text, std::string_view fileName, Json& out, LoadError& error) {
    return Parse(text, fileName, out, error);
}

bool ParseJson(std::string_view text, std::string_view fileName, OrderedJson& out,
               LoadError& error) {
    return Parse(text, fileName, out, error);
}

// Accepts integers as well as floating-point numbers, but not booleans or numeric strings. `out`
// is written only on success.
bool ToFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // The range is tested before the cast because converting an out-of-range double to float is
    // undefined. The negated <= also rejects NaN, for which every ordered comparison is false.
    // 1e39 is refused, while a tiny value such as 1e-60 passes and becomes 0.
    if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    out = static_cast<float>(number);
    return true;
}

// The phrases carry their article so they can be placed straight into a message. They are string
// literals, so the returned view never dangles. 1.0 is stored as floating point and reads "a
// number", while 1 reads "an integer".
std::string_view DescribeJsonType(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
    }
    return "a value";
}

bool IsCommentKey(std::string_view key) {
    return key.size() >= 2 && key.substr(0, 2) == "//";
}

// Stops at the first unknown key, with an error whose pointer leads to that key rather than to the
// enclosing object. An object that is empty or holds only comment keys passes.
bool CheckKnownKeys(const Json& json, std::string_view fileName, const std::string& pointer,
                    std::string_view what, std::initializer_list<std::string_view> allowed,
                    LoadError& error) {
    for (const auto& [key, value] : json.items()) {
        if (IsCommentKey(key)) continue;
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string names;
        for (std::string_view name : allowed) {
            if (!names.empty()) names += ", ";
            names += "\"" + std::string(name) + "\"";
        }
        // With one allowed name the text ends (expected "a"); with two it ends (expected one of
        // "a", "b").
        error = {std::string(fileName), JsonPointerAppend(pointer, key),
                 "unknown key \"" + key + "\" in " + std::string(what) + " (expected " +
                     (allowed.size() == 1 ? names : "one of " + names) + ")"};
        return false;
    }
    return true;
}

}  // namespace engine::data_detail
