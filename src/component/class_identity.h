// The identity of the automation class clsLorvane on Windows: the identifiers under which
// the in-process server (hosts/windows/) registers its class, its default interface and
// its type library, and which the registration's readers (the help path) look up. They
// never change between versions: a client compiled against the type library keeps
// working with a newer component.
#pragma once

#include <string_view>

namespace lorvane {

// The programmatic identifier that CreateObject takes.
inline constexpr std::wstring_view kProgId = L"Lorvane.clsLorvane";
inline constexpr std::wstring_view kClassName = L"clsLorvane";
inline constexpr std::wstring_view kInterfaceName = L"_clsLorvane";
inline constexpr std::wstring_view kTypeLibraryName = L"Lorvane";
inline constexpr int kTypeLibraryMajorVersion = 1;
inline constexpr int kTypeLibraryMinorVersion = 0;

// Registry forms, braces included.
inline constexpr std::wstring_view kClassId = L"{5B1569FC-1C00-45ED-B37F-61BE1F20E956}";
inline constexpr std::wstring_view kInterfaceId = L"{CD109849-0264-4546-8A81-8825765AA04C}";
inline constexpr std::wstring_view kTypeLibraryId = L"{22F2C0DE-456E-457C-A2C4-03871B8A2586}";

}  // namespace lorvane
