/*
 * Converts property lists to and from Value by walking libplist's node tree. Reading goes from
 * readFile through parse, which picks the binary or XML reader and hands the tree to the recursive
 * toValue; writing goes from writeFile through serialize, which builds a tree with toPlist,
 * encodes it and parses the result again before giving out any bytes. Both directions apply the
 * same depth, text and finite-number rules, and one refused node fails the whole document, so no
 * partial value comes out.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BinaryPlistScan.h"
#include "platform/foundation/Text.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace {

// Deeper nesting than this is refused, so that a hostile file cannot exhaust the stack.
constexpr int maxDepth = 256;
// Seconds from 1970 to 2001, the epoch of property-list dates.
constexpr double dateEpochOffset = 978307200.0;

struct PlistFree {
    // plist_free releases a node with everything below it, so only the root of a tree may have an
    // owner. Nodes fetched from inside a tree stay plain plist_t.
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// A text that a property list written here can hold: UTF-8 without U+0000 (libplist takes texts
// as C strings). Both readers and writers apply it, so what is read can always be written again.
bool isStorableText(const std::string& text, std::string* error, const char* what) {
    if (text.find('\0') != std::string::npos) {
        *error = std::string(what) + " holds a NUL character";
        return false;
    }
    if (!text::isValidUtf8(text)) {
        *error = std::string(what) + " is not valid UTF-8";
        return false;
    }
    return true;
}

// Recursive; the root is depth 0, so nodes at depth 256 are accepted and those at 257 refused. The
// node is only borrowed and its contents are copied out. Each path that returns nothing has set
// *error first, which is why error must not be null here, unlike in the public methods.
std::optional<Value> toValue(plist_t node, int depth, std::string* error) {
    if (depth > maxDepth) {
        *error = "nested too deeply";
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // The bits are kept: 18446744073709551615 reads as -1, and anything above
        // 9223372036854775807 comes out negative. toPlist casts the other way.
        return Value(static_cast<long long>(u)); // stored as two's complement
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        // The UID type is lost here: writing this value again produces an ordinary integer node.
        return Value(static_cast<long long>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        if (!std::isfinite(d)) { // no property list of ours holds one, so none is taken either
            *error = "a real that is not finite";
            return std::nullopt;
        }
        return Value(d);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // The node counts from 2001 while the Value counts from 1970: 86400 s and 500000 us give
        // 978393600.5. Since the result is a plain Real, writing it again gives a real node, not a
        // date.
        return Value(dateEpochOffset + sec + usec / 1e6);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        // A string node lends a pointer together with its length, so a zero byte inside it
        // survives the copy and isStorableText can refuse it. A key is fetched as an allocated C
        // string instead, which has to be freed here.
        const char* text =
            plist_get_node_type(node) == PLIST_STRING ? plist_get_string_ptr(node, &length) : nullptr;
        std::string s;
        if (text) {
            s.assign(text, length);
        } else {
            char* copy = nullptr;
            plist_get_key_val(node, &copy);
            s = copy ? copy : "";
            std::free(copy);
        }
        if (!isStorableText(s, error, "a text"))
            return std::nullopt;
        return Value(std::move(s));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
        // A null pointer becomes empty Bytes, so no arithmetic is done on it.
        return Value(data ? Bytes(begin, begin + length) : Bytes{});
    }
    case PLIST_ARRAY: {
        platform::Array array;
        const uint32_t size = plist_array_get_size(node);
        array.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            auto item = toValue(plist_array_get_item(node, i), depth + 1, error);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return Value(std::move(array));
    }
    case PLIST_DICT: {
        platform::Dictionary object;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool ok = true;
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // The iterator signals its end by leaving both pointers null. Each key is a fresh
            // allocation owned by this loop, while the item still belongs to the dictionary and
            // must not be freed.
            if (!key || !item) {
                std::free(key);
                break;
            }
            std::string name = key;
            std::free(key);
            auto value =
                isStorableText(name, error, "a key") ? toValue(item, depth + 1, error) : std::nullopt;
            // Leaves the loop instead of returning, so that the iterator is freed below on failure
            // as well.
            if (!value) {
                ok = false;
                break;
            }
            // Should a key come up twice, the later entry replaces the earlier one.
            object.insert_or_assign(std::move(name), std::move(*value));
        }
        std::free(iter);
        if (!ok)
            return std::nullopt;
        return Value(std::move(object));
    }
    default:
        *error = "unknown node type";
        return std::nullopt;
    }
}

// The reverse of toValue, with the same depth limit. A null result means failure, with the reason
// in *error; the containers built so far are held by PlistPtr, so returning early frees them with
// all the children already attached.
PlistPtr toPlist(const Value& value, int depth, std::string* error) {
    if (depth > maxDepth) {
        *error = "nested too deeply";
        return nullptr;
    }
    switch (value.type()) {
    case Value::Type::Null:
        *error = "null has no property-list form";
        return nullptr;
    case Value::Type::Boolean:
        return PlistPtr(plist_new_bool(value.asBoolean() ? 1 : 0));
    case Value::Type::Integer:
        // A negative number travels as its two's complement bits: -1 is passed as
        // 18446744073709551615, which toValue turns back into -1.
        return PlistPtr(plist_new_uint(static_cast<uint64_t>(value.asInteger())));
    case Value::Type::Real:
        if (!std::isfinite(value.asReal())) {
            *error = "a real that is not finite has no property-list form";
            return nullptr;
        }
        return PlistPtr(plist_new_real(value.asReal()));
    case Value::Type::Text:
        if (!isStorableText(value.asText(), error, "a text"))
            return nullptr;
        return PlistPtr(plist_new_string(value.asText().c_str()));
    case Value::Type::Data: {
        const Bytes& bytes = value.asData();
        return PlistPtr(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Value::Type::Array: {
        PlistPtr array(plist_new_array());
        for (const auto& item : value.asArray()) {
            PlistPtr node = toPlist(item, depth + 1, error);
            if (!node)
                return nullptr;
            // The array takes ownership of the node, so the PlistPtr has to let go of it; keeping
            // both would free the node twice. The dictionary case below does the same.
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case Value::Type::Object: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, item] : value.asObject()) {
            if (!isStorableText(key, error, "a key"))
                return nullptr;
            PlistPtr node = toPlist(item, depth + 1, error);
            if (!node)
                return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), node.release());
        }
        return dict;
    }
    }
    *error = "unknown value type";
    return nullptr;
}

} // namespace

std::optional<Value> PropertyList::parse(const Bytes& bytes, std::string* error) {
    std::string why;
    // libplist takes a 32-bit length. Without the upper bound the cast below would wrap, and a
    // buffer of 4294967306 bytes would be read as one of 10.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        if (error)
            *error = bytes.empty() ? "empty" : "too large";
        return std::nullopt;
    }
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<uint32_t>(bytes.size());
    plist_t root = nullptr;
    if (plist_is_binary(data, length)) {
        // Checked first: libplist aborts on some strings instead of refusing them.
        if (std::optional<std::string> problem = BinaryPlistScan::problem(bytes)) {
            if (error)
                *error = *problem;
            return std::nullopt;
        }
        plist_from_bin(data, length, &root);
    } else
        plist_from_xml(data, length, &root);
    // Takes the tree before anything can return, so every exit below frees it. A null root is
    // fine, as unique_ptr does not call its deleter for null.
    PlistPtr owner(root);
    if (!root) {
        if (error)
            *error = "not a property list";
        return std::nullopt;
    }
    auto value = toValue(root, 0, &why);
    if (!value && error)
        *error = why;
    return value;
}

std::optional<Value> PropertyList::readFile(const std::string& path, std::string* error) {
    auto file = AtomicFile::read(path);
    if (file.status != AtomicFile::ReadStatus::Ok) {
        if (error)
            *error = file.status == AtomicFile::ReadStatus::Missing ? "missing" : file.error;
        return std::nullopt;
    }
    return parse(file.bytes, error);
}

// Gathers the reason in a local string, so the helpers can write it unconditionally even when the
// caller passed no error pointer.
std::optional<Bytes> PropertyList::serialize(const Value& value, Format format, std::string* error) {
    std::string why;
    PlistPtr root = toPlist(value, 0, &why);
    if (!root) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml)
        plist_to_xml(root.get(), &out, &length);
    else
        plist_to_bin(root.get(), &out, &length);
    if (!out) {
        if (error)
            *error = "the property-list writer failed";
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(out);
    Bytes bytes(begin, begin + length);
    // The bytes have been copied, so libplist's buffer can go; each writer has its own matching
    // release function.
    if (format == Format::Xml)
        plist_to_xml_free(out);
    else
        plist_to_bin_free(out);
    // What is written must read back as the same value, or no file is made of it: a store never
    // reports a write as done that its next start would find unreadable.
    std::optional<Value> readBack = parse(bytes, &why);
    if (!readBack || *readBack != value) {
        // The reason in brackets is added only when parsing failed. If the bytes parsed to a
        // different value, there is no parser message to report.
        if (error)
            *error = "the property list does not read back as written" + (readBack ? "" : " (" + why + ")");
        return std::nullopt;
    }
    return bytes;
}

// When serialising fails, AtomicFile::write is not reached, so a file already at the path is left
// as it was.
bool PropertyList::writeFile(const std::string& path, const Value& value, Format format, std::string* error) {
    auto bytes = serialize(value, format, error);
    return bytes && AtomicFile::write(path, *bytes, 0644, error);
}

} // namespace platform
