// Handles.h: every handle the class library and the components own, as one
// family.
//   TOwned<Handle, Close>  move-only owner of one handle, closed when replaced
//                          or destroyed unless released
//   TOwnedRegion, TOwnedBitmap, TOwnedDc, TOwnedIcon, TOwnedMenu,
//   TOwnedUtilityWindow, TOwnedWindow, TOwnedMutex, TOwnedChangeWatch,
//   TOwnedWinEventHook
//                          the kinds the program owns
//   TPaintScope            a BeginPaint/EndPaint pair
//
// Ownership that moves to Windows is released only once the call succeeded:
//   if (plat::SetWindowRgn(window, region.Get(), true)) region.Release();
#pragma once

#include "platform/Platform.h"
#include "platform/vcl/UtilityWindow.h"

namespace vcl {

template <class Handle, void (*Close)(Handle)>
class TOwned {
public:
    TOwned() = default;
    explicit TOwned(Handle handle) noexcept : handle_(handle) {}
    TOwned(TOwned&& other) noexcept : handle_(other.Release()) {}
    TOwned& operator=(TOwned&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    TOwned(const TOwned&) = delete;
    TOwned& operator=(const TOwned&) = delete;
    ~TOwned() { Reset(); }

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Handle{}; }
    // Closes the handle held (if any) and holds `handle` instead.
    void Reset(Handle handle = Handle{}) noexcept {
        if (handle_ != Handle{} && handle_ != handle) Close(handle_);
        handle_ = handle;
    }
    // Gives the handle away: whoever takes it closes it.
    Handle Release() noexcept {
        const Handle handle = handle_;
        handle_ = Handle{};
        return handle;
    }

private:
    Handle handle_{};
};

namespace handles {
inline void DeleteRegion(plat::Hrgn region) { plat::DeleteObject(region); }
inline void DeleteBitmap(plat::Hbitmap bitmap) { plat::DeleteObject(bitmap); }
inline void DeleteDc(plat::Hdc dc) { plat::DeleteDC(dc); }
inline void DestroyIcon(plat::Hicon icon) { plat::DestroyIcon(icon); }
inline void DestroyMenu(plat::Hmenu menu) { plat::DestroyMenu(menu); }
inline void DeallocateWindow(plat::Hwnd window) { DeallocateHWnd(window); }
inline void DestroyWindow(plat::Hwnd window) { plat::DestroyWindow(window); }
inline void CloseMutex(plat::Hmutex mutex) { plat::CloseHandle(mutex); }
inline void CloseChangeWatch(plat::Hchange watch) { plat::FindCloseChangeNotification(watch); }
inline void Unhook(plat::Hwinevent hook) { plat::UnhookWinEvent(hook); }
}  // namespace handles

using TOwnedRegion = TOwned<plat::Hrgn, &handles::DeleteRegion>;
using TOwnedBitmap = TOwned<plat::Hbitmap, &handles::DeleteBitmap>;
using TOwnedDc = TOwned<plat::Hdc, &handles::DeleteDc>;
using TOwnedIcon = TOwned<plat::Hicon, &handles::DestroyIcon>;
using TOwnedMenu = TOwned<plat::Hmenu, &handles::DestroyMenu>;
// A window of AllocateHWnd or AllocateMessageWindow, given back with DeallocateHWnd.
using TOwnedUtilityWindow = TOwned<plat::Hwnd, &handles::DeallocateWindow>;
// A window of a class of the program's own, made with CreateWindowUtf8 (the
// class library's own windows are owned through WindowObjects instead).
using TOwnedWindow = TOwned<plat::Hwnd, &handles::DestroyWindow>;
using TOwnedMutex = TOwned<plat::Hmutex, &handles::CloseMutex>;
using TOwnedChangeWatch = TOwned<plat::Hchange, &handles::CloseChangeWatch>;
using TOwnedWinEventHook = TOwned<plat::Hwinevent, &handles::Unhook>;

// Paints one window: its paint session ends on every path.
class TPaintScope {
public:
    explicit TPaintScope(plat::Hwnd window) : window_(window) { began_ = plat::BeginPaint(window_, &session_); }
    ~TPaintScope() {
        if (began_) plat::EndPaint(window_, &session_);
    }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;
    bool Began() const { return began_; }
    plat::Hdc Dc() const { return session_.dc; }

private:
    plat::Hwnd window_;
    plat::PaintSession session_{};
    bool began_ = false;
};

}  // namespace vcl
