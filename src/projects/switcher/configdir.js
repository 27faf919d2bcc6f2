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
// Cleaning can leave white space at an end ("/a/b /" is "/a/b "), so the rule
// is applied until the path stays as it is: a stored path normalizes to itself.
function normalizedPath(text, home) {
  let path = text;
  for (;;) {
    let next = path.replace(pathSpace, '');
    if (next === '~') next = home;
    else if (next.startsWith('~/')) next = home + next.slice(1);
    next = cleaned(next);
    if (next === path) return path;
    path = next;
  }
}

// The profile folder a setting value names; null is the default profile
// (no value, a value that is not text, or text that normalizes to nothing,
// such as white space only).
function chosenConfigDir(value, home) {
  if (typeof value !== 'string') return null;
  const path = normalizedPath(value, home);
  return path === '' ? null : path;
}

// Where a project's settings name its profile folder: the keys the choice was
// stored under by this product's names, newest first; then the terminal
// environment and the Claude Code extension's variables.
const choiceKeys = ['quotaring.configDir', 'gaugelet.configDir', 'limitbird.configDir'];
const terminalEnvKey = 'terminal.integrated.env.osx';
const claudeCodeKey = 'claudeCode.environmentVariables';
const configDirKeys = [...choiceKeys, terminalEnvKey, claudeCodeKey];
const variable = 'CLAUDE_CONFIG_DIR';

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// The profile folder a project's settings (an object of setting values by
// key) choose, by the app's rule (tests/fixtures/projects): the first of the
// product's keys that is present decides when its value is text, an empty one
// meaning the default profile.
function settingsConfigDir(settings, home) {
  const own = choiceKeys.find((name) => settings[name] !== undefined);
  if (own !== undefined && typeof settings[own] === 'string')
    return settings[own] === '' ? null : chosenConfigDir(settings[own], home);
  const terminal = settings[terminalEnvKey];
  // A value that names no folder (empty, or white space only) falls through.
  const fromTerminal = isObject(terminal) ? chosenConfigDir(terminal[variable], home) : null;
  if (fromTerminal !== null) return fromTerminal;
  const variables = settings[claudeCodeKey];
  if (Array.isArray(variables) && variables.every(isObject)) {
    const entry = variables.find((v) => v.name === variable);
    if (entry && typeof entry.value === 'string' && entry.value !== '') return chosenConfigDir(entry.value, home);
  }
  return null;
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

module.exports = {
  defaultProfileText, choiceKeys, configDirKeys, normalizedPath, chosenConfigDir, settingsConfigDir, sameFolder, homeAbbreviated,
};
