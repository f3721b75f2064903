#pragma once
// Windows only: the XML layer's door to MSXML 3.0 over COM; only MSXML-specific
// code belongs below this folder.

#include "platform/failure/win32/WindowsApi.h"
// clang-format off
#include <objbase.h>
#include <oleauto.h>
#include <msxml2.h>
// clang-format on

#include <string>
#include <utility>

namespace windows::com::xml::msxml {

// The MSXML 3.0 DOM document class and the interface with its properties, which
// mingw-w64's import libraries do not define.
inline const CLSID CLSID_DOM_DOCUMENT_30 = {
    0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
inline const IID IID_DOM_DOCUMENT_2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// One counted reference to a COM object, released with it. Copies take a reference
// of their own.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef& other) : _object(other._object) {
        if (_object) _object->AddRef();
    }
    ComRef(ComRef&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }
    // Where a call that hands out a reference puts it; releases the one held first.
    T** receive() {
        reset();
        return &_object;
    }
    // Hands the reference over to the caller.
    T* release() { return std::exchange(_object, nullptr); }
    void reset() {
        if (_object) std::exchange(_object, nullptr)->Release();
    }

private:
    T* _object = nullptr;
};

// The reference to interface I of the same object, or an empty one.
template <class I, class T>
ComRef<I> queryInterface(T* object, const IID& id) {
    ComRef<I> result;
    if (object == nullptr || object->QueryInterface(id, reinterpret_cast<void**>(result.receive())) != S_OK)
        result.reset();
    return result;
}

// A BSTR owned and freed once.
class Bstr {
public:
    Bstr() = default;
    ~Bstr() { SysFreeString(_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return _text; }
    BSTR* receive() {
        SysFreeString(_text);
        _text = nullptr;
        return &_text;
    }
    void reset(BSTR text) {
        SysFreeString(_text);
        _text = text;
    }
    // Hands the string over to the caller.
    BSTR release() { return std::exchange(_text, nullptr); }

private:
    BSTR _text = nullptr;
};

// A VARIANT cleared once.
class Variant {
public:
    Variant() { VariantInit(&_value); }
    ~Variant() { VariantClear(&_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT& get() { return _value; }
    VARIANT* receive() {
        VariantClear(&_value);
        return &_value;
    }

private:
    VARIANT _value;
};

}  // namespace windows::com::xml::msxml
