'use strict';
// The module the editor loads. It only gathers what the switcher needs from
// the editor and the machine.

const fs = require('fs');
const os = require('os');
const path = require('path');
const vscode = require('vscode');
const switcher = require('./switcher');
const { summaryPath, readAccounts } = require('./accounts');

// The app replaces the summary as a whole, and its folder may not exist yet:
// the file's status is polled rather than watched.
function watchSummary(file, listener) {
  const changed = (now, before) => {
    if (now.mtimeMs !== before.mtimeMs || now.size !== before.size || now.ino !== before.ino) listener();
  };
  fs.watchFile(file, { interval: 2000, persistent: false }, changed);
  return { dispose: () => fs.unwatchFile(file, changed) };
}

// The user's settings file: the editor keeps an extension's global storage in
// <its user folder>/globalStorage/<extension>, that of a profile in the
// profile's folder, beside the profile's settings file.
function userSettingsFile(context) {
  const storage = context.globalStorageUri;
  if (!storage || (storage.scheme !== 'file' && storage.scheme !== 'vscode-userdata')) return undefined;
  return path.join(path.dirname(path.dirname(storage.path)), 'settings.json');
}

function activate(context) {
  const home = os.homedir();
  const summary = summaryPath(process.env, process.platform, home);
  switcher.activate(vscode, context, {
    home,
    env: process.env,
    platform: process.platform,
    fs,
    userSettingsFile: userSettingsFile(context),
    readAccounts: () => readAccounts(fs, summary, home),
    watchAccounts: (listener) => watchSummary(summary, listener),
  });
}

module.exports = { activate };
