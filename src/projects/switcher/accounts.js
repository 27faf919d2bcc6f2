'use strict';
// The accounts from Quotaring's accounts summary ("accounts.json" in its data folder).

const path = require('path');
const { chosenConfigDir } = require('./configdir');

// Where the app writes the summary: its folder in the user's data folder.
function summaryPath(env, platform, home) {
  if (platform === 'darwin') return path.join(home, 'Library', 'Application Support', 'Quotaring', 'accounts.json');
  const xdg = env.XDG_DATA_HOME;
  const data = xdg && path.isAbsolute(xdg) ? xdg : path.join(home, '.local', 'share');
  return path.join(data, 'Quotaring', 'accounts.json');
}

function isAccount(entry) {
  return entry !== null && typeof entry === 'object'
    && typeof entry.name === 'string' && typeof entry.badge === 'string'
    && (entry.configDir === null || entry.configDir === undefined || typeof entry.configDir === 'string');
}

// The accounts in summary order, each { name, badge, configDir } with configDir
// null for the default profile. Entries of another shape are left out; a text
// that is not a version 1 summary gives none.
function parseAccounts(text, home) {
  let summary;
  try {
    summary = JSON.parse(text);
  } catch {
    return [];
  }
  if (summary === null || typeof summary !== 'object' || summary.version !== 1 || !Array.isArray(summary.accounts))
    return [];
  return summary.accounts.filter(isAccount).map((entry) => ({
    name: entry.name,
    badge: entry.badge,
    configDir: chosenConfigDir(entry.configDir, home),
  }));
}

// A missing or unreadable summary gives no accounts.
function readAccounts(fs, file, home) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch {
    return [];
  }
  return parseAccounts(text, home);
}

module.exports = { summaryPath, parseAccounts, readAccounts };
