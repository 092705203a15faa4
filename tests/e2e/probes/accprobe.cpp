// accprobe: a window that draws its buttons itself and shows them only
// through accessibility, as browsers, Electron, Qt, WPF and Office dialogs do:
// it answers WM_GETOBJECT(OBJID_CLIENT) with an IAccessible of its own.
//
//   accprobe --shape dialog|objects|page|alert|large [--caption C] [--owned]
//            [--hang ask|walk|tree|press] [--hang-ms N] [--refuse-press] [--mta]
//     --shape       the tree (AccShapes.h): child ids, objects of their own, a
//                   grouping between dialog and buttons, a dialog inside a page,
//                   an alert
//     --owned       the window is an owned pop-up, as a modal dialog is
//     --hang        the provider stops answering for N ms (default 10000): at the
//                   first ask for its object, at the first name of a button the
//                   walk asks for, or at the first press; tree: in every call
//                   on its objects, each time (with --mta the window goes on
//                   answering WM_GETOBJECT meanwhile)
//     --mta         its objects live in the multithreaded apartment: calls from
//                   other programs run on threads of their own, not the window's
//     --refuse-press  every press answers access denied, as a program of a
//                   higher integrity level does
//   Prints one JSON line per event:
//     {"event":"shown","hwnd":N,"t":T,"foreground":B}   the window is up (Front.h)
//     {"event":"asked","t":T}     a client asked for the window's object
//     {"event":"hanging","at":"ask|walk|press","t":T} and {"event":"awake","t":T}
//     {"event":"pressed","name":"はい(&Y)","t":T}       a button's default action ran;
//                                                       the window then closes
//     {"event":"removed","t":T}   the buttons left the tree (on the message
//                                 WM_APP + 1 to the window): child ids answer
//                                 E_INVALIDARG, objects are disconnected
//     {"event":"closed","t":T}    the window is gone; the program ends
#include "AccShapes.h"
#include "Failure.h"
#include "Front.h"
#include "Json.h"

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <string>
#include <vector>

using namespace probe;

namespace {

constexpr UINT kRemoveButtons = WM_APP + 1;

enum class Hang { kNone, kAsk, kWalk, kTree, kPress };
Hang g_hang = Hang::kNone;
DWORD g_hangMs = 10000;
bool g_refusePress = false;
HWND g_window = nullptr;

std::wstring Wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    return out;
}

// Stops answering where the command line says: once, or in every call on the tree.
void MaybeHang(Hang at, const char* name) {
    if (g_hang != at) return;
    if (at != Hang::kTree) g_hang = Hang::kNone;
    JsonLine().str("event", "hanging").str("at", name).num("t", GetTickCount()).print();
    Sleep(g_hangMs);
    JsonLine().str("event", "awake").num("t", GetTickCount()).print();
}

// One element served as an object, with its children: objects of their own,
// or child ids (1, 2, ... in order) of this one.
class Node final : public IAccessible {
public:
    Node(Node* parent, const accshape::Element& e) : parent_(parent), e_(e), name_(Wide(e.nameUtf8)) {
        for (const accshape::Element& c : e.children) {
            Item item{c, Wide(c.nameUtf8), nullptr};
            if (c.object) item.node = new Node(this, c);
            items_.push_back(std::move(item));
        }
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Disconnects this node and those below from their clients (gone: calls
    // answer as for an object that is no more).
    void Disconnect(bool buttonsOnly) {
        for (Item& item : items_) {
            if (item.node) item.node->Disconnect(buttonsOnly);
            if (!buttonsOnly || item.e.role == ROLE_SYSTEM_PUSHBUTTON) item.removed = true;
        }
        if (!buttonsOnly || e_.role == ROLE_SYSTEM_PUSHBUTTON) {
            dead_ = true;
            CoDisconnectObject(static_cast<IAccessible*>(this), 0);
        }
    }

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }
    // ---- IDispatch: not offered
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (n) *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    // ---- IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = parent_ ? static_cast<IDispatch*>(parent_) : nullptr;
        if (*out) (*out)->AddRef();
        return parent_ ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override {
        if (dead_) return E_FAIL;
        *out = static_cast<LONG>(items_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** out) override {
        *out = nullptr;
        const Item* item = Find(id);
        if (!item) return E_INVALIDARG;
        if (!item->node) return S_FALSE;  // a simple element: named by its id
        *out = item->node;
        item->node->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* out) override {
        *out = nullptr;
        const accshape::Element* e = nullptr;
        const std::wstring* name = nullptr;
        if (!Resolve(id, &e, &name)) return E_INVALIDARG;
        if (e->role == ROLE_SYSTEM_PUSHBUTTON) MaybeHang(Hang::kWalk, "walk");
        if (name->empty()) return S_FALSE;
        *out = SysAllocStringLen(name->data(), static_cast<UINT>(name->size()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* out) override {
        MaybeHang(Hang::kTree, "tree");
        const accshape::Element* e = nullptr;
        if (!Resolve(id, &e, nullptr)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(e->role);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* out) override {
        const accshape::Element* e = nullptr;
        if (!Resolve(id, &e, nullptr)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(e->state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG*) override {
        *file = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        out->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        out->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* out) override {
        *out = nullptr;
        const accshape::Element* e = nullptr;
        if (!Resolve(id, &e, nullptr)) return E_INVALIDARG;
        if (e->role != ROLE_SYSTEM_PUSHBUTTON) return S_FALSE;
        *out = SysAllocString(L"押す");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT id) override {
        const accshape::Element* e = nullptr;
        if (!Resolve(id, &e, nullptr)) return E_INVALIDARG;
        RECT r{e->client.left, e->client.top, e->client.right, e->client.bottom};
        // The client object is the client area, whatever the frame leaves of it.
        if (!parent_ && e == &e_) GetClientRect(g_window, &r);
        POINT origin{r.left, r.top};
        ClientToScreen(g_window, &origin);
        *x = origin.x;
        *y = origin.y;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* out) override {
        out->vt = VT_EMPTY;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* out) override {
        out->vt = VT_EMPTY;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        const accshape::Element* e = nullptr;
        if (!Resolve(id, &e, nullptr)) return E_INVALIDARG;
        MaybeHang(Hang::kPress, "press");
        if (g_refusePress) return E_ACCESSDENIED;
        if (e->role != ROLE_SYSTEM_PUSHBUTTON) return DISP_E_MEMBERNOTFOUND;
        if (e->state & STATE_SYSTEM_UNAVAILABLE) return E_FAIL;
        JsonLine().str("event", "pressed").str("name", e->nameUtf8).num("t", GetTickCount()).print();
        // The dialog closes after the call has returned, as a button's click ends it.
        PostMessageW(g_window, WM_CLOSE, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    struct Item {
        accshape::Element e;
        std::wstring name;
        Node* node = nullptr;  // one reference, held by this item
        bool removed = false;
    };
    ~Node() {
        for (Item& item : items_)
            if (item.node) item.node->Release();
    }

    const Item* Find(const VARIANT& id) const {
        if (dead_ || id.vt != VT_I4 || id.lVal < 1 || id.lVal > static_cast<LONG>(items_.size())) return nullptr;
        const Item& item = items_[static_cast<std::size_t>(id.lVal - 1)];
        return item.removed ? nullptr : &item;
    }
    // This element (CHILDID_SELF) or a simple child of it.
    bool Resolve(const VARIANT& id, const accshape::Element** e, const std::wstring** name) const {
        if (dead_) return false;
        if (id.vt == VT_I4 && id.lVal == CHILDID_SELF) {
            *e = &e_;
            if (name) *name = &name_;
            return true;
        }
        const Item* item = Find(id);
        if (!item) return false;
        *e = &item->e;
        if (name) *name = &item->name;
        return true;
    }

    LONG refs_ = 1;
    Node* parent_;  // not held: it outlives its children's use through it
    accshape::Element e_;
    std::wstring name_;
    std::vector<Item> items_;
    bool dead_ = false;
};

Node* g_root = nullptr;

void PaintElements(HDC dc, const accshape::Element& e) {
    for (const accshape::Element& c : e.children) {
        RECT r{c.client.left, c.client.top, c.client.right, c.client.bottom};
        if (c.role == ROLE_SYSTEM_PUSHBUTTON) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            FrameRect(dc, &r, GetSysColorBrush((c.state & STATE_SYSTEM_UNAVAILABLE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        }
        if (c.nameUtf8[0] && c.role != ROLE_SYSTEM_DOCUMENT && c.role != ROLE_SYSTEM_DIALOG) {
            const std::wstring name = Wide(c.nameUtf8);
            DrawTextW(dc, name.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        PaintElements(dc, c);
    }
}

const accshape::Element* g_shape = nullptr;

void PrintShown() {
    JsonLine line;
    line.str("event", "shown").num("hwnd", static_cast<long long>(reinterpret_cast<INT_PTR>(g_window))).num("t", GetTickCount());
    AddForeground(line, g_window);
    line.print();
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETOBJECT:
            if (static_cast<LONG>(lp) == static_cast<LONG>(OBJID_CLIENT) && g_root) {
                JsonLine().str("event", "asked").num("t", GetTickCount()).print();
                MaybeHang(Hang::kAsk, "ask");
                return LresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(g_root));
            }
            break;
        case kRemoveButtons:
            if (g_root) g_root->Disconnect(true);
            JsonLine().str("event", "removed").num("t", GetTickCount()).print();
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_TIMER:
            if (wp == kFrontTimer) {
                if (ComeToFront(hwnd)) PrintShown();
                return 0;
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            SetBkMode(dc, TRANSPARENT);
            if (g_shape) PaintElements(dc, *g_shape);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            if (g_root) g_root->Disconnect(false);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    CommandName() = "accprobe";
    SetUnhandledExceptionFilter(ReportCrash);
    constexpr const char* kUsage =
        "accprobe --shape dialog|objects|page|alert|large [--caption C] [--owned] [--hang ask|walk|tree|press] "
        "[--hang-ms N] [--refuse-press] [--mta]";
    std::vector<std::wstring> args(argv, argv + argc);
    std::wstring caption = L"確認";
    bool owned = false;
    bool mta = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == L"--shape" && hasValue) {
            g_shape = accshape::Find(Utf8(args[++i]));
            if (!g_shape) return Misuse(kUsage);
        } else if (a == L"--caption" && hasValue) {
            caption = args[++i];
        } else if (a == L"--owned") {
            owned = true;
        } else if (a == L"--hang" && hasValue) {
            const std::wstring at = args[++i];
            g_hang = at == L"ask"     ? Hang::kAsk
                     : at == L"walk"  ? Hang::kWalk
                     : at == L"tree"  ? Hang::kTree
                     : at == L"press" ? Hang::kPress
                                      : Hang::kNone;
            if (g_hang == Hang::kNone) return Misuse(kUsage);
        } else if (a == L"--hang-ms" && hasValue) {
            g_hangMs = static_cast<DWORD>(_wtoi(args[++i].c_str()));
        } else if (a == L"--refuse-press") {
            g_refusePress = true;
        } else if (a == L"--mta") {
            mta = true;
        } else {
            return Misuse(kUsage);
        }
    }
    if (!g_shape) return Misuse(kUsage);
    // Its objects live in the window's thread, a single-threaded apartment, as
    // most toolkits' do: calls from other programs arrive through its message
    // loop. In the multithreaded apartment they arrive on other threads.
    if (FAILED(CoInitializeEx(nullptr, mta ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED)))
        return Fail("CoInitializeEx failed");

    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = L"VennikAccProbe";
    if (!RegisterClassW(&wc)) return FailedCall("RegisterClassW");
    HWND owner = nullptr;
    if (owned) {
        owner = CreateWindowExW(0, L"STATIC", L"accprobe owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, inst, nullptr);
        if (!owner) return FailedCall("CreateWindowExW (owner)");
    }
    const plat::Rect r = accshape::kWindowRect;
    g_root = new Node(nullptr, *g_shape);
    g_window = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VennikAccProbe", caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr, inst, nullptr);
    if (!g_window) return FailedCall("CreateWindowExW");
    ShowWindow(g_window, SW_SHOWNORMAL);
    UpdateWindow(g_window);
    if (ComeToFront(g_window)) PrintShown();

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    g_root->Release();
    if (owner) DestroyWindow(owner);
    CoUninitialize();
    JsonLine().str("event", "closed").num("t", GetTickCount()).print();
    return 0;
}
