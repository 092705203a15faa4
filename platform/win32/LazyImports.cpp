// LazyImports.cpp: the functions of the accessibility route's libraries
// (ole32, oleacc, oleaut32), bound at their first call instead of at the
// program's start. The route is off unless the settings ask for it, and a
// program that imports these libraries has them loaded, COM's own with them,
// before its first window.
//
// Accessibility.cpp calls them as the system headers declare them; such a call
// goes through the function's import slot (__imp_<name>). The slots are
// defined here, each holding a stand-in that loads the library, looks the
// function up, puts it into the slot and calls it: from then on calls go
// straight to the library. (The toolchain's delay-load import libraries would
// do the same, but binutils 2.44's linker puts their slots into the read-only
// import section, where the first call faults.)
//
// The calls come from the route's worker threads; two threads binding one slot
// at once write the same value. Where a library cannot be loaded, each
// function answers as it does when it fails (E_FAIL, 0), and the route
// reports that it failed.
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

namespace {

struct Library {
    const wchar_t* name;
    HMODULE module;
};
Library ole32{L"ole32.dll", nullptr};
Library oleacc{L"oleacc.dll", nullptr};
Library oleaut32{L"oleaut32.dll", nullptr};

HMODULE Load(Library& library) {
    HMODULE module = __atomic_load_n(&library.module, __ATOMIC_ACQUIRE);
    if (module != nullptr) return module;
    // From the system folder, never from beside the program; a system without
    // that flag (Windows 7 without its update) searches as for an import.
    module = LoadLibraryExW(library.name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) module = LoadLibraryW(library.name);
    if (module != nullptr) __atomic_store_n(&library.module, module, __ATOMIC_RELEASE);
    return module;
}

// The function, bound into its slot; null when it cannot be had.
template <class Function>
Function Bind(Library& library, const char* name, Function* slot) {
    const HMODULE module = Load(library);
    if (module == nullptr) return nullptr;
    const auto function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (function != nullptr) __atomic_store_n(slot, function, __ATOMIC_RELEASE);
    return function;
}

HRESULT WINAPI LazyCoInitializeEx(LPVOID reserved, DWORD flags);
void WINAPI LazyCoUninitialize();
HRESULT WINAPI LazyAccessibleChildren(IAccessible* container, LONG start, LONG count, VARIANT* children, LONG* got);
HRESULT WINAPI LazyObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object);
void WINAPI LazySysFreeString(BSTR text);
UINT WINAPI LazySysStringLen(BSTR text);
HRESULT WINAPI LazyVariantClear(VARIANTARG* value);
void WINAPI LazyVariantInit(VARIANTARG* value);

}  // namespace

// An import slot's symbol: 32-bit names carry the size of the arguments.
#ifdef _WIN64
#define VENNIK_IMPORT_SYMBOL(name, argumentBytes) "__imp_" #name
#else
#define VENNIK_IMPORT_SYMBOL(name, argumentBytes) "__imp__" #name "@" #argumentBytes
#endif

// The slot of a function, holding its stand-in until the first call, under
// the symbol the callers' code refers to.
#define VENNIK_LAZY_SLOT(name, argumentBytes)                                                   \
    extern decltype(&::name) Lazy##name##Slot asm(VENNIK_IMPORT_SYMBOL(name, argumentBytes)); \
    decltype(&::name) Lazy##name##Slot = &Lazy##name

VENNIK_LAZY_SLOT(CoInitializeEx, 8);
VENNIK_LAZY_SLOT(CoUninitialize, 0);
VENNIK_LAZY_SLOT(AccessibleChildren, 20);
VENNIK_LAZY_SLOT(ObjectFromLresult, 16);
VENNIK_LAZY_SLOT(SysFreeString, 4);
VENNIK_LAZY_SLOT(SysStringLen, 4);
VENNIK_LAZY_SLOT(VariantClear, 4);
VENNIK_LAZY_SLOT(VariantInit, 4);

namespace {

HRESULT WINAPI LazyCoInitializeEx(LPVOID reserved, DWORD flags) {
    const auto f = Bind(ole32, "CoInitializeEx", &LazyCoInitializeExSlot);
    return f ? f(reserved, flags) : E_FAIL;
}

// Called only after CoInitializeEx succeeded: ole32 is there.
void WINAPI LazyCoUninitialize() {
    if (const auto f = Bind(ole32, "CoUninitialize", &LazyCoUninitializeSlot)) f();
}

HRESULT WINAPI LazyAccessibleChildren(IAccessible* container, LONG start, LONG count, VARIANT* children, LONG* got) {
    const auto f = Bind(oleacc, "AccessibleChildren", &LazyAccessibleChildrenSlot);
    return f ? f(container, start, count, children, got) : E_FAIL;
}

HRESULT WINAPI LazyObjectFromLresult(LRESULT result, REFIID iid, WPARAM wParam, void** object) {
    const auto f = Bind(oleacc, "ObjectFromLresult", &LazyObjectFromLresultSlot);
    return f ? f(result, iid, wParam, object) : E_FAIL;
}

void WINAPI LazySysFreeString(BSTR text) {
    if (const auto f = Bind(oleaut32, "SysFreeString", &LazySysFreeStringSlot)) f(text);
}

UINT WINAPI LazySysStringLen(BSTR text) {
    const auto f = Bind(oleaut32, "SysStringLen", &LazySysStringLenSlot);
    return f ? f(text) : 0;
}

HRESULT WINAPI LazyVariantClear(VARIANTARG* value) {
    const auto f = Bind(oleaut32, "VariantClear", &LazyVariantClearSlot);
    return f ? f(value) : E_FAIL;
}

void WINAPI LazyVariantInit(VARIANTARG* value) {
    if (const auto f = Bind(oleaut32, "VariantInit", &LazyVariantInitSlot)) {
        f(value);
        return;
    }
    value->vt = VT_EMPTY;  // what it does, so that the value reads as empty
}

}  // namespace
