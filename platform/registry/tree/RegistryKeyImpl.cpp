/*
 * Opens or creates a key of the tree-backed registry and keeps what the reader and writer need:
 * its location in the shared hives, the rights its access mask grants, and which hives it has
 * changed. Opening, flushing and committing in the destructor run under the hives' recursive
 * mutex. Creating records one CREATE_KEY change and marks the hive modified. Modified hives are
 * committed by flush, or else by the destructor. node() caches the key's node until the hive's
 * version changes.
 */
#include "platform/registry/tree/RegistryKeyImpl.h"

#include "platform/failure/Assertion.h"
#include "platform/failure/Exception.h"
#include "platform/failure/LastError.h"
#include "platform/registry/RegistryConstants.h"
#include "platform/registry/RegistryHelpers.h"
#include "platform/registry/tree/RegistryFailure.h"
#include "platform/registry/tree/RegistryText.h"

namespace windows::registry::tree {

namespace {

// The longest key name the registry stores, in UTF-16 code units.
constexpr std::size_t MAXIMUM_KEY_NAME = 255;

// These are the key-specific rights a key can hold; access bits outside this set and the generic
// bits grant nothing.
constexpr std::uint32_t SPECIFIC_RIGHTS = ACCESS_QUERY_VALUE | ACCESS_SET_VALUE | ACCESS_CREATE_SUB_KEY |
                                          ACCESS_ENUMERATE_SUB_KEYS | ACCESS_NOTIFY | ACCESS_CREATE_LINK;

}  // namespace

// Maps an access mask to specific rights: e.g. ACCESS_GENERIC_READ alone gives query, enumerate
// and notify; generic write adds set value and create subkey; generic all or maximum allowed gives
// the whole set.
std::uint32_t grantedRights(std::uint32_t access) {
    std::uint32_t rights = access & SPECIFIC_RIGHTS;
    if (access & (ACCESS_GENERIC_READ | ACCESS_GENERIC_EXECUTE))
        rights |= ACCESS_QUERY_VALUE | ACCESS_ENUMERATE_SUB_KEYS | ACCESS_NOTIFY;
    if (access & ACCESS_GENERIC_WRITE) rights |= ACCESS_SET_VALUE | ACCESS_CREATE_SUB_KEY;
    if (access & (ACCESS_GENERIC_ALL | ACCESS_MAXIMUM_ALLOWED)) rights |= SPECIFIC_RIGHTS;
    return rights;
}

RegistryKeyImpl::RegistryKeyImpl(std::shared_ptr<RegistryHives> hives, std::uint32_t root, const std::string& subkey,
                                 std::uint32_t access, Mode mode)
    : _hives(std::move(hives)),
      _root(root),
      _subkey(subkey),
      _fullName(fullKeyName(root, subkey)),
      _rights(grantedRights(access)) {
    std::lock_guard<std::recursive_mutex> hold(_hives->mutex());
    _open(mode);
}

void RegistryKeyImpl::_open(Mode mode) {
    const auto fail = [&](int code) {
        throwRegistryFailure(code, mode == Mode::OPEN ? openKeyTexts(_fullName) : createKeyTexts(_fullName));
    };
    // A failure from resolving the path fails the open or create with that code.
    Resolution found = resolveKey(*_hives, _root, cText(_subkey));
    if (found.code != 0) fail(found.code);
    _location = std::move(found.found);
    // When nothing is missing the key exists. The users root needs no further check, and any other
    // key may still be refused by its hive's openCode.
    if (found.missing.empty()) {
        if (_location.usersRoot) return;
        if (const int code = _hives->openCode(_location.hive, _location.path)) fail(code);
        return;
    }
    // Opening a key with missing parts is FILE_NOT_FOUND; only creating goes on below here.
    if (mode == Mode::OPEN) fail(platform::winerror::FILE_NOT_FOUND);

    // Keys can't be created directly under the users root.
    if (_location.usersRoot) fail(platform::winerror::ACCESS_DENIED);
    for (const auto& name : found.missing)
        if (name.size() > MAXIMUM_KEY_NAME) fail(platform::winerror::FILENAME_EXCED_RANGE);
    RegistryHive& hive = _hives->hive(_location.hive);
    if (const int code = hive.checkModifiable(_fullName)) fail(code);
    RegistryChange change;
    change.kind = RegistryChange::Kind::CREATE_KEY;
    change.path = _location.path;
    // One change creates the whole missing chain: the existing path followed by each missing name.
    change.path.insert(change.path.end(), found.missing.begin(), found.missing.end());
    change.time = _hives->now();
    hive.apply(change);
    // The key now lives at the created path, and its hive is marked for commit.
    _location.path = std::move(change.path);
    modified(_location.hive);
}

RegistryKeyImpl::~RegistryKeyImpl() {
    // A key that changed nothing returns without taking the lock.
    if (_modifiedHives == 0) return;
    std::lock_guard<std::recursive_mutex> hold(_hives->mutex());
    for (const HiveId hive : {HiveId::MACHINE, HiveId::USER, HiveId::DEFAULT_USER}) {
        // Each hive has one bit of _modifiedHives, at its HiveId value.
        if (!(_modifiedHives & (1u << static_cast<unsigned>(hive)))) continue;
        try {
            _hives->hive(hive).commit();
        } catch (const exceptions::Exception& failure) {
            // A destructor must not throw, so a failed commit is reported through assertionFailed
            // and the next hive is still committed.
            assertionFailed(failure.getMessage(), __FILE__, __LINE__);
        } catch (...) {
            assertionFailed("false", __FILE__, __LINE__);
        }
    }
}

void RegistryKeyImpl::flush() {
    std::lock_guard<std::recursive_mutex> hold(_hives->mutex());
    for (const HiveId hive : {HiveId::MACHINE, HiveId::USER, HiveId::DEFAULT_USER}) {
        const unsigned bit = 1u << static_cast<unsigned>(hive);
        if (!(_modifiedHives & bit)) continue;
        // The bit is cleared before committing, so a hive whose commit failed has its changes
        // discarded and is not committed again by the destructor.
        _modifiedHives &= ~bit;
        try {
            _hives->hive(hive).commit();
        } catch (const exceptions::Exception&) {
            _hives->hive(hive).discard();
            throw;
        }
    }
}

// The handle is the address of _location, not a system handle.
void* RegistryKeyImpl::getHandle() const { return const_cast<KeyLocation*>(&_location); }

RegistryNode* RegistryKeyImpl::node() {
    if (_location.usersRoot) return nullptr;
    const std::uint64_t version = _hives->hive(_location.hive).version();
    // The cached node stays valid only while the hive's version is unchanged; after any change the
    // next call looks it up again. Callers treat a null node as a deleted key.
    if (!_nodeKnown || version != _nodeVersion) {
        _node = nodeAt(*_hives, _location);
        _nodeVersion = version;
        _nodeKnown = true;
    }
    return _node;
}

}  // namespace windows::registry::tree
