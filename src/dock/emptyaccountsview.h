#pragma once

#include "account.h"

// The welcome page's two one-click starts: new, unsaved accounts that the
// account editor opens on.
namespace EmptyAccountsView {

// "Personal", badge "P", in ~/.claude-personal, with a new id.
Account personalAccount();
// "Work", badge "W", in ~/.claude-work, with a new id.
Account workAccount();

}
