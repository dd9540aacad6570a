#include "ui/win32/platform/centred_edit.h"

#include <commctrl.h>

namespace ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;

int TextHeight(HWND edit) {
    TEXTMETRICW metrics{};
    const HDC context = ::GetDC(edit);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ previous =
        ::SelectObject(context, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetricsW(context, &metrics);
    ::SelectObject(context, previous);
    ::ReleaseDC(edit, context);
    return metrics.tmHeight;
}

// The client area inside the frame, shrunk to the text's height in the middle of it.
void CentreClientArea(HWND edit, RECT& client) {
    const int spare = (client.bottom - client.top) - TextHeight(edit);
    if (spare > 0) {
        client.top += spare / 2;
        client.bottom -= spare - spare / 2;
    }
}

// The client area, and inside the frame, in the control's own window coordinates: the
// frame is as thick all round as it is at the client area's left.
struct TPlacement {
    RECT client;
    RECT insideTheFrame;
};

TPlacement PlacementOf(HWND edit) {
    RECT window{};
    ::GetWindowRect(edit, &window);
    RECT client{};
    ::GetClientRect(edit, &client);
    ::MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ::OffsetRect(&client, -window.left, -window.top);
    const int frame = client.left;
    return {client,
            {frame, frame, window.right - window.left - frame, window.bottom - window.top - frame}};
}

void PaintAroundTheText(HWND edit) {
    const auto [client, inside] = PlacementOf(edit);
    const HDC context = ::GetWindowDC(edit);
    // The brush the window gives the field's own background: a disabled field's is that
    // of static text.
    const UINT colourMessage = ::IsWindowEnabled(edit) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(edit), colourMessage,
                                                               reinterpret_cast<WPARAM>(context),
                                                               reinterpret_cast<LPARAM>(edit)));
    const RECT above{inside.left, inside.top, inside.right, client.top};
    const RECT below{inside.left, client.bottom, inside.right, inside.bottom};
    ::FillRect(context, &above, brush);
    ::FillRect(context, &below, brush);
    ::ReleaseDC(edit, context);
}

LRESULT CALLBACK CentredEditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_NCCALCSIZE: {
        const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
        CentreClientArea(edit, wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                      : *reinterpret_cast<RECT*>(lParam));
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
        PaintAroundTheText(edit);
        return result;
    }
    case WM_NCHITTEST: {
        // A click above or below the text lands in the field, as it would in a field of
        // the text's height.
        RECT window{};
        ::GetWindowRect(edit, &window);
        const POINT point{static_cast<short>(LOWORD(lParam)) - window.left,
                          static_cast<short>(HIWORD(lParam)) - window.top};
        const RECT inside = PlacementOf(edit).insideTheFrame;
        return ::PtInRect(&inside, point) ? HTCLIENT
                                          : ::DefSubclassProc(edit, message, wParam, lParam);
    }
    case WM_SETFONT: {
        const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
        ::SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = ::DefSubclassProc(edit, message, wParam, lParam);
        ::RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return result;
    }
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(edit, CentredEditProcedure, kSubclassId);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

void CentreTextVertically(HWND edit) {
    ::SetWindowSubclass(edit, CentredEditProcedure, kSubclassId, 0);
    ::SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace ui
