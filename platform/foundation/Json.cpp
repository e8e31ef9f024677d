/*
 * Converts between JSON text and Value by two different routes. Reading feeds parser events to a
 * ValueBuilder, which hangs each value into the innermost open container; readLenient() first
 * repairs the text and then takes the same path. Writing copies the Value into an nlohmann tree
 * with toJson(), dumps that tree and, depending on the format, escapes slashes afterwards. Both
 * directions apply maxDepth themselves and report failure as an empty result, filling the caller's
 * Error when one was passed.
 */
#include "platform/foundation/Json.h"

#include "platform/foundation/Text.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace platform::json {

namespace {

using nlohmann::json;

Error readError(std::string description) {
    return Error::withDescription(std::string(jsonDomain), readFailed, std::move(description));
}

Error writeError(std::string description) {
    return Error::withDescription(std::string(jsonDomain), writeFailed, std::move(description));
}

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the rest says where and why.
std::string withoutExceptionTag(const std::string& what) {
    if (!what.empty() && what.front() == '[') {
        const auto end = what.find("] ");
        if (end != std::string::npos)
            return what.substr(end + 2);
    }
    return what;
}

// Builds a Value straight from the parser's events, so that no intermediate tree is made and the
// nesting depth is checked while reading.
class ValueBuilder {
public:
    Value root;
    std::string failure;

    bool null() { return addScalar(Value()); }
    bool boolean(bool b) { return addScalar(Value(b)); }
    bool number_integer(json::number_integer_t i) { return addScalar(Value(static_cast<long long>(i))); }
    bool number_unsigned(json::number_unsigned_t u) {
        // 9223372036854775807 still fits and stays an integer; 9223372036854775808 would turn
        // negative in the cast below, so it becomes a real.
        if (u > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return addScalar(Value(static_cast<double>(u)));
        return addScalar(Value(static_cast<long long>(u)));
    }
    bool number_float(json::number_float_t d, const json::string_t&) { return addScalar(Value(d)); }
    bool string(json::string_t& s) { return addScalar(Value(std::move(s))); }
    bool binary(json::binary_t&) { return fail("The JSON text holds binary data."); }
    bool start_object(std::size_t) { return open(Value(platform::Dictionary{})); }
    bool key(json::string_t& k) {
        // Held until the value's own event arrives. A nested object may overwrite it, because
        // place() has used the outer key by the time that object opens.
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value(platform::Array{})); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        return fail("The JSON text is not valid: " + withoutExceptionTag(ex.what()));
    }

private:
    // The path of containers not yet closed, outermost first. The pointers lead into root, so the
    // builder must not be copied or moved during a parse.
    std::vector<Value*> open_;
    std::string key_;
    bool started_ = false;

    bool fail(std::string why) {
        // The first reason is kept, and returning false makes the parser stop.
        if (failure.empty())
            failure = std::move(why);
        return false;
    }

    // Places v in the innermost open container and returns where it now lives.
    Value* place(Value v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Value& parent = *open_.back();
        if (parent.isArray()) {
            parent.asArray().push_back(std::move(v));
            return &parent.asArray().back();
        }
        // A repeated key finds its earlier slot, and the assignment replaces the content whole:
        // {"a":{"x":1},"a":{"y":2}} keeps only "y" under "a".
        Value& slot = parent.asObject()[key_];
        slot = std::move(v);
        return &slot;
    }

    bool addScalar(Value v) {
        // Only open() sets started_, so a scalar that arrives before any container is at the top
        // level.
        if (!started_)
            return fail("The JSON text does not start with an object or a list.");
        place(std::move(v));
        return true;
    }

    bool open(Value container) {
        started_ = true;
        // Checked before the push, so 512 open containers are accepted and the 513th is refused.
        if (open_.size() >= maxDepth)
            return fail("The JSON text is nested deeper than " + std::to_string(maxDepth) + " levels.");
        // A child's address stays valid while it is open: its parent grows only after it closes.
        open_.push_back(place(std::move(container)));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }
};

// Replaces each \u escape of a lone surrogate inside a string literal with \uFFFD.
std::string replaceLoneSurrogateEscapes(const std::string& text) {
    // Value of the four hex digits at the given position, or -1 when the text ends too early or
    // one of them is not a hex digit.
    auto hex4 = [&](std::size_t at) -> long {
        if (at + 4 > text.size())
            return -1;
        long v = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char c = text[k];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                return -1;
            v = v * 16 + d;
        }
        return v;
    };
    auto isHigh = [](long u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto isLow = [](long u) { return u >= 0xDC00 && u <= 0xDFFF; };

    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!inString) {
            inString = c == '"';
            out += c;
            continue;
        }
        if (c == '"') {
            inString = false;
            out += c;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        if (text[i + 1] != 'u') {
            out.append(text, i, 2);
            ++i;
            continue;
        }
        const long unit = hex4(i + 2);
        if (unit < 0) { // malformed escape: left for the reader to report
            out.append(text, i, 2);
            ++i;
            continue;
        }
        if (isHigh(unit) && i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' &&
            isLow(hex4(i + 8))) {
            out.append(text, i, 12);
            i += 11;
        } else if (isHigh(unit) || isLow(unit)) {
            out += "\\uFFFD";
            i += 5;
        } else {
            out.append(text, i, 6);
            i += 5;
        }
    }
    return out;
}

// Fills out in place from v, recursing for containers. On false, failure holds the reason and out
// may be half built, so the caller must drop it.
bool toJson(const Value& v, json& out, std::size_t depth, std::string& failure) {
    switch (v.type()) {
    case Value::Type::Null:
        out = nullptr;
        return true;
    case Value::Type::Boolean:
        out = v.asBoolean();
        return true;
    case Value::Type::Integer:
        out = static_cast<json::number_integer_t>(v.asInteger());
        return true;
    case Value::Type::Real:
        if (!std::isfinite(v.asReal())) {
            failure = "A number that is not finite cannot be written as JSON.";
            return false;
        }
        out = v.asReal();
        return true;
    case Value::Type::Text:
        out = v.asText();
        return true;
    case Value::Type::Data:
        failure = "Binary data cannot be written as JSON.";
        return false;
    case Value::Type::Object:
    case Value::Type::Array:
        break;
    }
    // The outermost container has depth 0, so 512 levels pass, the same limit as in reading.
    // Scalars have returned above and do not count as a level.
    if (depth >= maxDepth) {
        failure = "The value is nested deeper than " + std::to_string(maxDepth) + " levels.";
        return false;
    }
    if (v.isObject()) {
        out = json::object();
        for (const auto& [k, member] : v.asObject()) {
            json& slot = out[k];
            if (!toJson(member, slot, depth + 1, failure))
                return false;
        }
    } else {
        out = json::array();
        for (const auto& element : v.asArray()) {
            // The placeholder gives the element its final place in the array, and the recursion
            // then fills it without a further copy.
            out.push_back(nullptr);
            if (!toJson(element, out.back(), depth + 1, failure))
                return false;
        }
    }
    return true;
}

// Outside string literals JSON has no "/", so every "/" of the output is inside a text.
std::string escapeSlashes(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::optional<Value> read(std::string_view text, Error* error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& ex) { // the builder itself may run out of memory
        builder.failure = std::string("The JSON text could not be read: ") + ex.what();
    }
    // A caught exception leaves ok false and its message in failure; the generic text covers a
    // parse that stopped without giving a reason.
    if (!ok || !builder.failure.empty()) {
        if (error)
            *error = readError(builder.failure.empty() ? "The JSON text is not valid." : builder.failure);
        return std::nullopt;
    }
    // A member is not moved implicitly on return, so without std::move the whole tree would be
    // copied.
    return std::move(builder.root);
}

std::optional<Value> readLenient(std::string_view text, Error* error) {
    // The repaired text is a temporary that lives until read() returns; the resulting Value holds
    // its own strings and does not point into it.
    return read(replaceLoneSurrogateEscapes(text::sanitizeUtf8(text)), error);
}

std::optional<std::string> write(const Value& value, Format format, Error* error) {
    json tree;
    std::string failure;
    if (!toJson(value, tree, 0, failure)) {
        if (error)
            *error = writeError(failure);
        return std::nullopt;
    }
    try {
        // A negative indent makes dump() write everything on one line without added white space.
        const int indent = format == Format::Indented ? 2 : -1;
        std::string out = tree.dump(indent, ' ', false, json::error_handler_t::replace);
        if (format != Format::CompactUnescapedSlashes)
            out = escapeSlashes(out);
        return out;
    } catch (const std::exception& ex) {
        if (error)
            *error = writeError(std::string("The value could not be written as JSON: ") + ex.what());
        return std::nullopt;
    }
}

} // namespace platform::json
