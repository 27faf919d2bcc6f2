#pragma once

// The "hotkeyEnabled" user setting: on unless a Boolean false is stored. The
// application follows the stored value, whoever writes it.
bool hotkeyEnabled();
void setHotkeyEnabled(bool enabled);
