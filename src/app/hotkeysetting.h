#pragma once

// The "hotkeyEnabled" user setting: on unless a Boolean false is stored.
bool hotkeyEnabled();
