/*
 * Reads values and lists the subkeys and values of a tree-backed key, each under the hives'
 * recursive mutex. _query checks in order the query right, the users root, the key's node and then
 * the value. It answers a Win32 code that the read methods turn into exceptions through
 * readValueTexts. Names go from UTF-8 to the stored UTF-16 and back. Enumerations that list
 * anything leave NO_MORE_ITEMS as the last error, as a Win32 enumeration loop ends.
 */
#include "platform/registry/tree/RegistryReaderImpl.h"

#include "platform/failure/Assertion.h"
#include "platform/failure/LastError.h"
#include "platform/registry/RegistryConstants.h"
#include "platform/registry/RegistryExceptions.h"
#include "platform/registry/RegistryHelpers.h"
#include "platform/registry/tree/RegistryFailure.h"
#include "platform/registry/tree/RegistryText.h"

namespace windows::registry::tree {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;
using namespace platform::winerror;

std::string entryName(const RegistryKeyImpl& key, const std::string& name) { return key.getFullName() + "\\" + name; }

}  // namespace

// Answers SUCCESS and sets value, or else a code with value untouched. Access denied comes first,
// then FILE_NOT_FOUND for the users root, which holds no values, then KEY_DELETED when the node is
// gone.
int RegistryReaderImpl::_query(const std::string& name, const StoredValue*& value) {
    if (!_key.allows(ACCESS_QUERY_VALUE)) return ACCESS_DENIED;
    if (_key.location().usersRoot) return FILE_NOT_FOUND;
    const RegistryNode* node = _key.node();
    if (!node) return KEY_DELETED;
    value = node->findValue(utf8ToUtf16(cText(name)));
    return value ? SUCCESS : FILE_NOT_FOUND;
}

void RegistryReaderImpl::_throwReadFailure(int code, const std::string& name) const {
    const std::string entry = entryName(_key, name);
    throwRegistryFailure(code, readValueTexts(entry));
}

RegistryData RegistryReaderImpl::readValue(const std::string& name) {
    Lock hold(_key.hives().mutex());
    const StoredValue* value = nullptr;
    if (const int code = _query(name, value)) _throwReadFailure(code, name);
    // A stored type the conversion doesn't support fails with RegistryUnexpectedTypeException and
    // the type's number, not with the read texts.
    if (!isSupportedType(value->type))
        throw RegistryUnexpectedTypeException("An unsupported registry type was encountered.\nThe actual type was " +
                                              std::to_string(value->type) + ".\nProblem occured with key:" +
                                              entryName(_key, name) + "\n");
    const std::uint32_t type = value->type;
    // The stored bytes are narrowed by type before conversion, and the hives' expander is passed
    // along to it.
    const std::string bytes = narrowData(type, value->data);
    return *convertRegistryValue(type, bytes, _key.hives().expander());
}

// Unlike readValue, the type is not checked: any stored type comes back with its bytes as they
// are.
StoredRegistryValue RegistryReaderImpl::readRawValue(const std::string& name) {
    Lock hold(_key.hives().mutex());
    const StoredValue* value = nullptr;
    if (const int code = _query(name, value)) _throwReadFailure(code, name);
    return {value->type, value->data};
}

bool RegistryReaderImpl::valueExists(const std::string& name) {
    Lock hold(_key.hives().mutex());
    const StoredValue* value = nullptr;
    const int code = _query(name, value);
    // Only a missing value answers false; a denied query or a deleted key still throws.
    if (code == FILE_NOT_FOUND) return false;
    if (code != SUCCESS) _throwReadFailure(code, name);
    return true;
}

std::list<std::string> RegistryReaderImpl::enumSubkeys() {
    Lock hold(_key.hives().mutex());
    std::list<std::string> names;
    // The users root lists its two fixed children, DEFAULT_USER_NAME then USER_SID, with no right
    // check.
    if (_key.location().usersRoot) {
        names.push_back(utf16ToUtf8(DEFAULT_USER_NAME));
        names.push_back(utf16ToUtf8(USER_SID));
    } else {
        const RegistryNode* node = _key.allows(ACCESS_ENUMERATE_SUB_KEYS) ? _key.node() : nullptr;
        if (!node) {
            // Without the enumerate right the failure is ACCESS_DENIED; with it, a missing node
            // means the key was deleted.
            const int code = _key.allows(ACCESS_ENUMERATE_SUB_KEYS) ? KEY_DELETED : ACCESS_DENIED;
            const std::string entry = _key.getFullName();
            throwRegistryFailure(code, enumSubkeysTexts(entry));
        }
        for (const auto& subkey : node->subkeys()) names.push_back(utf16ToUtf8(subkey->name()));
    }
    platform::setLastError(NO_MORE_ITEMS);
    return names;
}

const RegistryNode* RegistryReaderImpl::_enumerableValues() {
    // The users root has no values: with the query right the lists come back empty, and without it
    // the call fails as denied.
    if (_key.location().usersRoot && _key.allows(ACCESS_QUERY_VALUE)) return nullptr;
    const RegistryNode* node = _key.allows(ACCESS_QUERY_VALUE) ? _key.node() : nullptr;
    if (!node) {
        const int code = _key.allows(ACCESS_QUERY_VALUE) ? KEY_DELETED : ACCESS_DENIED;
        throwRegistryFailure(code, queryInfoTexts(_key.getFullName()));
    }
    return node;
}

std::string RegistryReaderImpl::_narrowName(const std::u16string& stored) {
    std::string name = utf16ToUtf8(stored);
    // The narrow calls report names as C strings.
    TAMBLIX_ASSERT(cText(name).size() == name.size());
    // A name with an embedded NUL fails the assertion; without assertions it is cut at the first
    // NUL.
    name.resize(cText(name).size());
    return name;
}

std::vector<std::pair<std::string, RegistryData>> RegistryReaderImpl::enumValues() {
    Lock hold(_key.hives().mutex());
    std::vector<std::pair<std::string, RegistryData>> values;
    const RegistryNode* node = _enumerableValues();
    // The empty answer for the users root returns before NO_MORE_ITEMS is set.
    if (!node) return values;
    const info::EnvironmentExpander& expander = _key.hives().expander();
    values.reserve(node->values().size());
    for (const StoredValue& value : node->values()) {
        // Values of unsupported types are skipped here, where readValue would throw for them.
        if (!isSupportedType(value.type)) continue;
        values.emplace_back(_narrowName(value.name),
                            *convertRegistryValue(value.type, narrowData(value.type, value.data), expander));
    }
    platform::setLastError(NO_MORE_ITEMS);
    return values;
}

std::list<std::string> RegistryReaderImpl::valueNames() {
    Lock hold(_key.hives().mutex());
    std::list<std::string> names;
    const RegistryNode* node = _enumerableValues();
    if (!node) return names;
    for (const StoredValue& value : node->values())
        if (isSupportedType(value.type)) names.push_back(_narrowName(value.name));
    platform::setLastError(NO_MORE_ITEMS);
    return names;
}

}  // namespace windows::registry::tree
