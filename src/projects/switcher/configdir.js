'use strict';
// Profile folders in the form Quotaring stores and compares them.

const defaultProfileText = '~/.claude (default)';

// White space and line breaks at either end, the byte order mark and U+0085
// among them, as the app trims them.
const pathSpace = /^[\s\u0085]+|[\s\u0085]+$/g;

// The path by its text: "." pieces and empty ones dropped, ".." taking away the
// piece before it ("/.." is "/"); a relative path that ends up empty is ".".
function cleaned(path) {
  if (path === '') return path;
  const absolute = path.startsWith('/');
  const pieces = [];
  for (const piece of path.split('/')) {
    if (piece === '' || piece === '.') continue;
    if (piece !== '..') pieces.push(piece);
    else if (pieces.length > 0 && pieces[pieces.length - 1] !== '..') pieces.pop();
    else if (!absolute) pieces.push(piece);
  }
  const joined = pieces.join('/');
  if (absolute) return '/' + joined;
  return joined === '' ? '.' : joined;
}

// Trims, turns "~" and a leading "~/" into the home folder, then cleans the
// path by its text, as the app stores profile folders (tests/fixtures/paths).
function normalizedPath(text, home) {
  let path = text.replace(pathSpace, '');
  if (path === '~') path = home;
  else if (path.startsWith('~/')) path = home + path.slice(1);
  return cleaned(path);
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
