'use strict';
// Profile folders in the form Quotaring stores and compares them.

const defaultProfileText = '~/.claude (default)';

// Trims, turns "~" and a leading "~/" into the home folder, drops trailing "/".
function normalizedPath(text, home) {
  let path = text.trim();
  if (path === '~') path = home;
  else if (path.startsWith('~/')) path = home + path.slice(1);
  while (path.length > 1 && path.endsWith('/')) path = path.slice(0, -1);
  return path;
}

// The profile folder a setting value names; null is the default profile
// (no value, empty text, or a value that is not text).
function chosenConfigDir(value, home) {
  if (typeof value !== 'string') return null;
  const path = normalizedPath(value, home);
  return path === '' ? null : path;
}

// Two profile folders (null: the default profile) are the same when their
// texts are canonically equivalent.
function sameFolder(a, b) {
  if (a === null || b === null) return a === b;
  return a.normalize('NFC') === b.normalize('NFC');
}

// By whole folders, as the app shows them: "/home/al" does not shorten "/home/alice".
function homeAbbreviated(path, home) {
  if (!home || !path.startsWith(home)) return path;
  const rest = path.slice(home.length);
  return rest === '' || rest.startsWith('/') ? '~' + rest : path;
}

module.exports = { defaultProfileText, normalizedPath, chosenConfigDir, sameFolder, homeAbbreviated };
