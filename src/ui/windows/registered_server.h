// The component's file as the class's own registration records it: the default value
// of HKEY_CLASSES_ROOT\CLSID\{class id}\InprocServer32, which holds the full path of the
// in-process server (a per-user registration under HKEY_CURRENT_USER\Software\Classes
// shows there too).
#pragma once

#include <string>
#include <string_view>

#include "component/values/failure.h"

namespace lorvane::ui::windows {

// The registered path of the server of `class_id` ("{...}", braces included), with
// environment variables expanded; fails when the class is not registered or the value
// is no text.
Outcome<std::wstring> RegisteredServerPath(std::wstring_view class_id);

// The folder part of a Windows path: everything before its last '\' or '/'; empty when
// there is none.
std::wstring_view FolderOf(std::wstring_view path);

}  // namespace lorvane::ui::windows
